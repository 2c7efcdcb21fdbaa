#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"

using heron::geom::Matrix;

namespace {

struct Six {
    double a, b, c, d, tx, ty;
};

void expectMatrix(const Matrix& m, Six e, const char* what) {
    EXPECT_DOUBLE_EQ(m.a, e.a) << what;
    EXPECT_DOUBLE_EQ(m.b, e.b) << what;
    EXPECT_DOUBLE_EQ(m.c, e.c) << what;
    EXPECT_DOUBLE_EQ(m.d, e.d) << what;
    EXPECT_DOUBLE_EQ(m.tx, e.tx) << what;
    EXPECT_DOUBLE_EQ(m.ty, e.ty) << what;
}

TEST(Matrix, ConstructionDefaultsEachArgument) {
    expectMatrix(Matrix(), {1, 0, 0, 1, 0, 0}, "none");
    expectMatrix(Matrix(2), {2, 0, 0, 1, 0, 0}, "a only");
}

TEST(Matrix, Invert) {
    struct Case {
        const char* what;
        Six in, out;
    };
    const Case cases[] = {
        {"scale and translate", {2, 0, 0, 4, 10, 20}, {0.5, 0, 0, 0.25, -5, -5}},
        {"singular", {1, 2, 2, 4, 3, -5}, {0, 0, 0, 0, -3, 5}},
        {"skewed", {1, 1, 0, 1, 2, 3}, {1, -1, 0, 1, -2, -1}},
    };
    for (const auto& c : cases) {
        Matrix m(c.in.a, c.in.b, c.in.c, c.in.d, c.in.tx, c.in.ty);
        EXPECT_EQ(&m.invert(), &m);
        expectMatrix(m, c.out, c.what);
    }
}

TEST(Matrix, ConcatAppliesThisFirst) {
    auto map = [](const Matrix& m, double x, double y) {
        return std::pair{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
    };
    Matrix translate(1, 0, 0, 1, 5, 0);
    Matrix scale(2, 0, 0, 2, 0, 0);
    Matrix ts = translate;
    ts.concat(scale);
    EXPECT_EQ(map(ts, 1, 0), (std::pair{12.0, 0.0}));
    Matrix st = scale;
    st.concat(translate);
    EXPECT_EQ(map(st, 1, 0), (std::pair{7.0, 0.0}));

    // With itself: c, d read the new a, b; tx, ty read the new a to d.
    Matrix self(1, 2, 3, 4, 5, 6);
    self.concat(self);
    const double a = 1 * 1 + 2 * 3, b = 1 * 2 + 2 * 4;
    const double c = 3 * a + 4 * 3, d = 3 * b + 4 * 4;
    expectMatrix(self, {a, b, c, d, (5 * a + 6 * c) + 5, (5 * b + 6 * d) + 6}, "self");
}

TEST(Matrix, RotateScaleTranslate) {
    Matrix m;
    m.rotate(std::numbers::pi / 2);
    EXPECT_NEAR(m.a, 0, 1e-15);
    EXPECT_EQ(m.b, 1);
    EXPECT_EQ(m.c, -1);
    EXPECT_NEAR(m.d, 0, 1e-15);

    Matrix s(1, 2, 3, 4, 5, 6);
    s.scale(10, 100);
    expectMatrix(s, {10, 200, 30, 400, 50, 600}, "scale");
    s.translate(1, -1);
    EXPECT_EQ(s.tx, 51);
    EXPECT_EQ(s.ty, 599);
    s.identity();
    expectMatrix(s, {1, 0, 0, 1, 0, 0}, "identity");
}

TEST(Matrix, EqualsAndNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Matrix x(1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(x.equals(x.clone().get()));
    EXPECT_FALSE(x.equals(nullptr));
    Matrix n(nan);
    EXPECT_FALSE(n.equals(&n));
    EXPECT_FALSE(n.equals(Matrix(nan).clone().get()));
}

TEST(Matrix, ToMatrix3SharesOneTarget) {
    auto& first = Matrix(1, 2, 3, 4, 5, 6).__toMatrix3();
    auto& second = Matrix(1, 0, 0, 1, 0.1, 0).__toMatrix3();
    EXPECT_EQ(&first, &second);
    const float* e = second.array()->data();
    EXPECT_EQ(e[6], 0.1f);
    EXPECT_EQ(e[0], 1.0f);
    EXPECT_EQ(e[2], 0.0f);
    EXPECT_EQ(e[5], 0.0f);
    EXPECT_EQ(e[8], 1.0f);
}

// Whatever a pooled object held, the next one handed out is reset.
TEST(GeometryPools, ReleasedObjectsComeBackReset) {
    using namespace heron::geom;
    auto m = Matrix::__pool->get();
    m->setTo(2, 3, 4, 5, 6, 7);
    Matrix::__pool->release(m);
    auto m2 = Matrix::__pool->get();
    EXPECT_EQ(m2, m);
    EXPECT_TRUE(m2->equals(Matrix::__identity.get()));
    Matrix::__pool->release(m2);

    auto r = Rectangle::__pool->get();
    r->setTo(1, 2, 3, 4);
    Rectangle::__pool->release(r);
    EXPECT_TRUE(Rectangle::__pool->get()->equals(Rectangle().clone().get()));

    auto p = Point::__pool->get();
    p->setTo(1, 2);
    Point::__pool->release(p);
    auto p2 = Point::__pool->get();
    EXPECT_EQ(p2->x, 0);
    EXPECT_EQ(p2->y, 0);

    auto c = ColorTransform::__pool->get();
    c->redOffset = 9;
    c->alphaMultiplier = 0.5;
    ColorTransform::__pool->release(c);
    EXPECT_TRUE(ColorTransform::__pool->get()->__isDefault(false));
}

}  // namespace

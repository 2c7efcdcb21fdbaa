#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"

using heron::geom::Matrix;
using heron::geom::Point;
using heron::geom::Rectangle;

namespace {

struct Box {
    double x, y, w, h;
};

void expectBox(const Rectangle& r, Box e, const char* what) {
    EXPECT_DOUBLE_EQ(r.x, e.x) << what;
    EXPECT_DOUBLE_EQ(r.y, e.y) << what;
    EXPECT_DOUBLE_EQ(r.width, e.w) << what;
    EXPECT_DOUBLE_EQ(r.height, e.h) << what;
}

TEST(Rectangle, Contains) {
    const Rectangle r(0, 0, 10, 10);
    struct Case {
        double x, y;
        bool inside;
    };
    for (auto c : {Case{0, 0, true}, Case{10, 5, false}, Case{5, 10, false}, Case{9.999, 9.999, true},
                   Case{-0.001, 5, false}, Case{std::numeric_limits<double>::quiet_NaN(), 5, false}}) {
        EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(r.containsPoint(Point(c.x, c.y)), c.inside);
    }
    EXPECT_FALSE(Rectangle(0, 0, 0, 10).contains(0, 5));
    EXPECT_FALSE(Rectangle(0, 0, -5, 10).contains(-1, 5));
    EXPECT_EQ(r.get_right(), 10);
    EXPECT_EQ(Rectangle(1, 2, 3, 4).get_bottom(), 6);
}

TEST(Rectangle, ExpandAndContract) {
    struct Case {
        const char* what;
        bool expand;
        Box start, by, result;
    };
    const Case cases[] = {
        {"expand zero takes the box", true, {0, 0, 0, 0}, {5, 5, 0, 0}, {5, 5, 0, 0}},
        {"expand zero-sized box again replaces", true, {5, 5, 0, 0}, {0, 0, 2, 2}, {0, 0, 2, 2}},
        {"expand a line counts its position", true, {0, 0, 0, 4}, {10, 10, 2, 2}, {0, 0, 12, 12}},
        {"expand left and up", true, {10, 10, 10, 10}, {0, 5, 2, 2}, {0, 5, 20, 15}},
        {"contract disjoint goes negative", false, {0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, -10, -10}},
        {"contract zero stays", false, {0, 0, 0, 0}, {1, 1, 5, 5}, {0, 0, 0, 0}},
        {"contract overlap", false, {0, 0, 10, 10}, {5, -5, 10, 10}, {5, 0, 5, 5}},
    };
    for (const auto& c : cases) {
        Rectangle r(c.start.x, c.start.y, c.start.w, c.start.h);
        if (c.expand) {
            r.__expand(c.by.x, c.by.y, c.by.w, c.by.h);
        } else {
            r.__contract(c.by.x, c.by.y, c.by.w, c.by.h);
        }
        expectBox(r, c.result, c.what);
    }
}

TEST(Rectangle, TransformBounds) {
    const Matrix rotate90(0, 1, -1, 0, 100, 0);
    Rectangle out;
    Rectangle(0, 0, 10, 20).__transform(out, rotate90);
    expectBox(out, {80, 0, 20, 10}, "rotate 90");
    Rectangle self(0, 0, 10, 20);
    self.__transform(self, Matrix(2, 0, 0, 3, 1, 1));
    expectBox(self, {1, 1, 20, 60}, "into itself");

    // A NaN size reaches the far corners only; it must still show in the bounds.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Rectangle(0, 0, nan, 5).__transform(out, Matrix());
    EXPECT_TRUE(std::isnan(out.width));
    Rectangle(0, 0, 5, nan).__transform(out, rotate90);
    EXPECT_TRUE(std::isnan(out.x));
    EXPECT_TRUE(std::isnan(out.width));
}

TEST(Rectangle, EqualsIdentityAndNaN) {
    Rectangle n(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(n.equals(&n));
    EXPECT_FALSE(n.equals(n.clone().get()));
    EXPECT_FALSE(n.equals(nullptr));
    Rectangle r(1, 2, 3, 4);
    EXPECT_TRUE(r.equals(r.clone().get()));
    Rectangle copy;
    copy.copyFrom(r);
    copy.offset(1, 1);
    expectBox(copy, {2, 3, 3, 4}, "offset");
}

TEST(Rectangle, ConversionsShareOneTarget) {
    const auto& first = Rectangle(1, 2, 3, 4).__toWrenRectangle();
    const auto* firstTarget = first.get();
    const auto& second = Rectangle(5, 6, 7, 8).__toWrenRectangle();
    EXPECT_EQ(second.get(), firstTarget);
    EXPECT_EQ(second->x, 5);
    EXPECT_EQ(second->height, 8);

    const auto* v = Point(1, 2).__toWrenVector2().get();
    const auto& w = Point(3, 4).__toWrenVector2();
    EXPECT_EQ(w.get(), v);
    EXPECT_EQ(w->x, 3);
    EXPECT_EQ(w->y, 4);
}

}  // namespace

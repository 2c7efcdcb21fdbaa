#include <gtest/gtest.h>

#include "wren/math/Rectangle.h"
#include "wren/math/Vector2.h"
#include "wren/math/Vector4.h"

using namespace wren::math;
using runtime::make;

namespace {

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

}  // namespace

TEST(Rectangle, Intersection) {
    struct Case {
        Rectangle a, b, expected;
    };
    const Case cases[] = {
        {Rectangle(0, 0, 10, 10), Rectangle(5, 5, 10, 10), Rectangle(5, 5, 5, 5)},
        {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5), Rectangle()},       // touching edges
        {Rectangle(0, 0, 10, 10), Rectangle(0, 10, 5, 5), Rectangle()},
        {Rectangle(0, 0, 10, 10), Rectangle(2, 2, -4, 5), Rectangle()},       // negative width
        {Rectangle(0, 0, 10, 10), Rectangle(-5, 3, 30, 2), Rectangle(0, 3, 10, 2)},
    };
    for (const auto& c : cases) {
        auto r = c.a.intersection(c.b);
        expectRect(*r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        auto swapped = c.b.intersection(c.a);
        expectRect(*swapped, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(Rectangle, IntersectionIntoAnOperand) {
    auto a = make<Rectangle>(0, 0, 10, 10);
    auto b = make<Rectangle>(2, 3, 4, 5);
    auto r = a->intersection(*b, a);
    EXPECT_EQ(r.get(), a.get());
    expectRect(*a, 2, 3, 4, 5);

    auto c = make<Rectangle>(0, 0, 10, 10);
    auto d = make<Rectangle>(5, 5, 10, 10);
    c->intersection(*d, d);
    expectRect(*d, 5, 5, 5, 5);
    expectRect(*c, 0, 0, 10, 10);

    // A result that already held something is emptied when there is no overlap.
    auto out = make<Rectangle>(1, 2, 3, 4);
    Rectangle(0, 0, 1, 1).intersection(Rectangle(5, 5, 1, 1), out);
    expectRect(*out, 0, 0, 0, 0);
}

TEST(Rectangle, FieldsAndEdits) {
    Rectangle zero;
    expectRect(zero, 0, 0, 0, 0);
    EXPECT_EQ(zero.get_right(), 0);
    EXPECT_EQ(zero.get_bottom(), 0);
    Rectangle r(1, 2, 3, 4);
    EXPECT_EQ(r.get_right(), 4);
    EXPECT_EQ(r.get_bottom(), 6);

    Rectangle o(1, 1, 5, 5);
    o.offset(2, -1);
    expectRect(o, 3, 0, 5, 5);
    o.setTo(9, 8, 7, 6);
    expectRect(o, 9, 8, 7, 6);
    o.setEmpty();
    expectRect(o, 0, 0, 0, 0);
}

TEST(Vector, Construction) {
    Vector4 v(1, 2, 3, 4);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 3);
    EXPECT_EQ(v.w, 4);
    Vector4 zero;
    EXPECT_EQ(zero.w + zero.x + zero.y + zero.z, 0);

    Vector2 p(3, 4);
    p.offset(-1, 0.5);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 4.5);
    EXPECT_EQ(Vector2().x, 0);
}

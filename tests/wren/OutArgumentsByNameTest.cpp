// The application layer's methods that fill an argument the caller passes in: called by name,
// each must leave in that argument what the direct call leaves in it, and return the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "wren/math/Rectangle.h"

using runtime::Ref;
using runtime::Value;
using wren::math::Rectangle;

namespace {

struct Box {
    double x, y, width, height;
};

Ref<Rectangle> rect(const Box& b) { return runtime::make<Rectangle>(b.x, b.y, b.width, b.height); }

std::vector<double> fieldsOf(const Rectangle& r) { return {r.x, r.y, r.width, r.height}; }

// Which object receives the result: a fresh one, or one of the operands itself.
enum class Into { Fresh, Self, Other };

struct Case {
    std::string what;
    Box self;
    Box other;
    Into into;
};

// Both calls on their own copies of the set-up; `call` fills and returns the result rectangle.
std::vector<double> run(const Case& c, const std::function<Ref<Rectangle>(Rectangle&, Rectangle&, Ref<Rectangle>)>& call,
                        bool& returnedResult) {
    Ref<Rectangle> self = rect(c.self);
    Ref<Rectangle> other = rect(c.other);
    Ref<Rectangle> result = c.into == Into::Self ? self : c.into == Into::Other ? other : rect({9, 9, 9, 9});
    const Ref<Rectangle> returned = call(*self, *other, result);
    returnedResult = returned.get() == result.get();
    return fieldsOf(*result);
}

}  // namespace

TEST(OutArgumentsByName, RectangleIntersectionFillsTheCallersResultAsTheDirectCall) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("wren.math.Rectangle");
    ASSERT_NE(info, nullptr);
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, Into::Fresh},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, Into::Fresh},
        {"apart: emptied", {0, 0, 10, 10}, {20, 20, 5, 5}, Into::Fresh},
        {"touching edge: emptied", {0, 0, 10, 10}, {10, 0, 5, 5}, Into::Fresh},
        {"negative width: emptied", {0, 0, 10, 10}, {2, 2, -4, 4}, Into::Fresh},
        {"into itself", {0, 0, 10, 10}, {5, 5, 10, 10}, Into::Self},
        {"into the other", {0, 0, 10, 10}, {5, 5, 10, 10}, Into::Other},
        {"into the other, apart", {0, 0, 10, 10}, {20, 20, 5, 5}, Into::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool directReturned = false;
        bool byNameReturned = false;
        const std::vector<double> direct = run(
            c, [](Rectangle& self, Rectangle& other, Ref<Rectangle> result) { return self.intersection(other, result); },
            directReturned);
        const std::vector<double> byName = run(
            c,
            [info](Rectangle& self, Rectangle& other, Ref<Rectangle> result) {
                const Value args[] = {Value(Ref<Rectangle>(&other)), Value(result)};
                return info->method(self, "intersection").call(args).as<Rectangle>();
            },
            byNameReturned);
        EXPECT_EQ(byName, direct);
        EXPECT_TRUE(directReturned);
        EXPECT_TRUE(byNameReturned);
    }
}

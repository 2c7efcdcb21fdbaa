// Sizes by name that multiply: each factor meets the limit on its own, not only the product, so
// that a huge count times nothing is refused before anything loops over it or allocates for it.
// Each refused size lies just past its limit and a miss ends the test: were a limit gone, the call
// would do no more than the limit allows, and the test would fail on its verdict instead of
// growing until it runs out of memory or time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kite/geom/AABB.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/MarchingSquares.h"
#include "kite/geom/MatMN.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_MatMN.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Value.h"

namespace by_name_limits {

using runtime::Value;

namespace {

Value make(const char* name, std::vector<Value> args) { return Value(runtime::ClassInfo::forName(name)->create(args)); }

Value marchingSquares(std::vector<Value> args) {
    return (*runtime::ClassInfo::forName("kite.geom.MarchingSquares")->getStatic("run").asFunction())(args);
}

Value iso() {
    return Value(runtime::DynamicFunction([](runtime::Args) { return Value(-1.0); }));
}

Value box(double width, double height) { return make("kite.geom.AABB", {Value(0.0), Value(0.0), Value(width), Value(height)}); }
Value vec(double x, double y) { return make("kite.geom.Vec2", {Value(x), Value(y)}); }

}  // namespace

// A matrix of 2^31 - 1 rows and no columns has no entries, but its text walks every row.
TEST(ByNameLimits, AMatrixMeetsTheElementLimitInEachOfItsSides) {
    const double over = static_cast<double>(runtime::limits::MaxElements) + 1;
    const struct {
        const char* name;
        const char* cls;
        std::vector<Value> args;
    } refused[] = {
        {"rows past the limit, no columns", "kite.geom.MatMN", {Value(over), Value(0)}},
        {"columns past the limit, no rows", "kite.geom.MatMN", {Value(0), Value(over)}},
        {"one row past the limit", "kite.geom.MatMN", {Value(over), Value(1)}},
        {"a product past the limit", "kite.geom.MatMN", {Value(2048.0), Value(2049.0)}},
        {"the record, rows past the limit", "kite_impl.geom.KI_MatMN", {Value(over), Value(0)}},
        {"the record, columns past the limit", "kite_impl.geom.KI_MatMN", {Value(0), Value(over)}},
        // Wraps to 2^31 - 1 rows: refused like the rows just past the limit above.
        {"rows by -2^31 - 1, no columns", "kite.geom.MatMN", {Value(-2147483649.0)}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_THROW((void)make(c.cls, c.args), runtime::Exception);
    }
    const Value within = make("kite.geom.MatMN", {Value(2), Value(3)});
    EXPECT_EQ(within.as<kite::geom::MatMN>()->toString(), "{ 0 0 0 ; 0 0 0 }");
    EXPECT_EQ(make("kite.geom.MatMN", {Value(static_cast<double>(runtime::limits::MaxElements)), Value(0)})
                  .as<kite::geom::MatMN>()
                  ->ki_inner->x.size(),
              0u);
}

// A region marched by name meets the element limit in its columns and rows, and its subgrid in
// its columns and rows of boxes: a region with no height is still walked along its width.
TEST(ByNameLimits, AMarchedRegionMeetsTheElementLimitInEachOfItsSides) {
    const double over = static_cast<double>(runtime::limits::MaxElements) + 1;
    const struct {
        const char* name;
        std::function<Value()> bounds;
        double cellWidth;
        std::optional<double> subgrid;
    } refused[] = {
        {"columns past the limit, no rows", [&] { return box(over, 0); }, 1, std::nullopt},
        {"rows past the limit, no columns", [&] { return box(0, over); }, 1, std::nullopt},
        {"cells past the limit", [] { return box(2048, 2049); }, 1, std::nullopt},
        {"subgrid columns past the limit, no rows", [&] { return box(over, 0); }, over, 1},
        // No count at all: refused like the columns just past the limit above.
        {"a side from infinity to infinity", [] { return make("kite.geom.AABB", {Value(HUGE_VAL), Value(0.0), Value(0.0), Value(1.0)}); }, 1, std::nullopt},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_THROW((void)marchingSquares({iso(), c.bounds(), vec(c.cellWidth, 1), Value(2), c.subgrid ? vec(*c.subgrid, *c.subgrid) : Value()}),
                     runtime::Exception);
    }
    const Value traced = marchingSquares({iso(), box(10, 10), vec(1, 1), Value(2), vec(5, 5)});
    EXPECT_EQ(traced.as<kite::geom::GeomPolyList>()->get_length(), 4);
}

}  // namespace by_name_limits

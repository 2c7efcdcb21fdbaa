#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "runtime/ClassInfo.h"

using finch::math::FinPoint;
using finch::math::FinRect;
using runtime::ClassInfo;
using runtime::Value;

namespace {

// An object argument the C++ side takes by reference is required when called by name: null or
// missing is refused as a null reference instead of being read through.
TEST(RequiredArgumentsByName, NullOrMissingIsANullReference) {
    struct Case {
        const char* className;
        runtime::Ref<runtime::Object> object;  // null: the entry is static
        const char* name;
        std::vector<Value> args;
    };
    const Value point(FinPoint::fromPool(1, 2));
    const std::vector<Case> cases = {
        {"finch.math.FinRect", FinRect::fromPool(0, 0, 4, 4), "intersection", {Value()}},
        {"finch.math.FinRect", FinRect::fromPool(0, 0, 4, 4), "clipTo", {}},
        {"finch.math.FinBasePoint", FinPoint::fromPool(), "copyFromPoint", {Value()}},
        {"finch.math.FinBasePoint", FinPoint::fromPool(), "equalsPoint", {}},
        {"finch.path.FinPath", ClassInfo::forName("finch.path.FinPath")->create(), "calculateVelocity", {Value()}},
        {"finch.path._FinPath.AnchorTools", nullptr, "computeAnchor", {Value(), Value(), point}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.name + " with " + std::to_string(c.args.size()));
        const ClassInfo* info = ClassInfo::forName(c.className);
        ASSERT_NE(info, nullptr);
        const Value entry = c.object ? info->method(*c.object, c.name) : info->getStatic(c.name);
        try {
            entry.call(c.args);
            ADD_FAILURE() << "no error";
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), "Null Object Reference");
        }
    }
}

}  // namespace

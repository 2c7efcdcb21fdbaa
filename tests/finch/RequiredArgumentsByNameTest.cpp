#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/graphics/tile/FinDrawQuadsItem.h"
#include "finch/group/FinTypedSpriteGroup.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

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
        // Reached through the group's name, a container's own override runs.
        {"finch.group.FinTypedGroup", runtime::make<finch::FinState>(), "onMemberAdd", {Value()}},
        {"finch.group.FinTypedGroup", runtime::make<finch::FinSubState>(), "onMemberRemove", {Value()}},
        // A sprite group has none of a sprite's animation or working objects.
        {"finch.FinSprite", runtime::make<finch::group::FinTypedSpriteGroup>(), "updateAnimation", {Value(0.5)}},
        {"finch.FinSprite", runtime::make<finch::group::FinTypedSpriteGroup>(), "getScreenBounds", {}},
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

// A quad item whose arrays were written null by name: its next reset is refused as a null
// reference, and a draw either is too or, with nothing to draw, does nothing.
TEST(RequiredArgumentsByName, AQuadItemWithoutItsArrays) {
    for (const char* name : {"rects", "transforms"}) {
        SCOPED_TRACE(name);
        auto item = runtime::make<finch::graphics::tile::FinDrawQuadsItem>();
        item->getClass()->setField(*item, name, Value());
        try {
            (void)item->getClass()->method(*item, "reset").call({});
            ADD_FAILURE() << "reset without an error";
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), "Null Object Reference");
        }
        auto canvas = runtime::make<heron::display::Sprite>();
        try {
            item->render(canvas->get_graphics(), false);
        } catch (const runtime::Exception& e) {
            EXPECT_STREQ(e.what(), "Null Object Reference");
        }
    }
}

}  // namespace

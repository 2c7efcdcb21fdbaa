// Operations that fill a point the caller passes: called by name, the caller's point holds what
// the direct call puts in it, and the answer is that same point.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FinCameraGlobals.h"
#include "finch/FinCamera.h"
#include "finch/input/FinPointer.h"
#include "finch/math/FinPoint.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::FinCamera;
using finch::input::FinPointer;
using finch::math::FinPoint;
using runtime::Ref;
using runtime::Value;

TEST(OutArgumentsByName, FillTheCallersPointAsTheDirectCallDoes) {
    testsupport::CameraGlobals globals{640, 360, true};
    auto camera = runtime::make<FinCamera>(30, 40, 200, 100, 2);
    camera->scroll->set(-7, 11);
    camera->viewMarginX = 3;
    camera->viewMarginY = 5;
    finch::FinG::camera = camera;
    auto pointer = runtime::make<FinPointer>();
    pointer->_rawX = 123.75;
    pointer->_rawY = -41.5;
    pointer->gameX = 150;
    pointer->gameY = 90;

    struct Case {
        const char* name;
        std::function<std::vector<Value>(const Ref<FinPoint>&)> args;  // by name, around the point
        std::function<void(const Ref<FinPoint>&)> direct;
    };
    const Value cam(camera);
    const std::vector<Case> cases = {
        {"getGamePosition", [](const Ref<FinPoint>& p) { return std::vector<Value>{Value(p)}; },
         [&](const Ref<FinPoint>& p) { (void)pointer->getGamePosition(p); }},
        {"getViewPosition", [&](const Ref<FinPoint>& p) { return std::vector<Value>{cam, Value(p)}; },
         [&](const Ref<FinPoint>& p) { (void)pointer->getViewPosition(camera.get(), p); }},
        {"getWorldPosition", [&](const Ref<FinPoint>& p) { return std::vector<Value>{cam, Value(p)}; },
         [&](const Ref<FinPoint>& p) { (void)pointer->getWorldPosition(camera.get(), p); }},
        // Without a camera the default one is used, by name as directly.
        {"getWorldPosition", [](const Ref<FinPoint>& p) { return std::vector<Value>{Value(), Value(p)}; },
         [&](const Ref<FinPoint>& p) { (void)pointer->getWorldPosition(nullptr, p); }},
    };
    const runtime::ClassInfo& info = *runtime::ClassInfo::forName("finch.input.FinPointer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<FinPoint> byName = FinPoint::fromPool(-1, -1);
        const Ref<FinPoint> direct = FinPoint::fromPool(-1, -1);
        const Value answer = info.method(*pointer, c.name).call(c.args(byName));
        c.direct(direct);
        EXPECT_EQ(answer.asObject().get(), byName.get());
        EXPECT_EQ(byName->x, direct->x);
        EXPECT_EQ(byName->y, direct->y);
        EXPECT_FALSE(direct->x == -1 && direct->y == -1) << "the direct call filled nothing";
    }
    finch::FinG::camera = nullptr;
}

}  // namespace

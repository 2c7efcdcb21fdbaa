// Which cameras an object draws on: its own list, else the nearest container's up the chain, else
// the default list; the first of them is its default camera, else the game's camera.
#include <gtest/gtest.h>

#include "ScopedAssign.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinObject.h"
#include "finch/group/FinTypedContainer.h"
#include "finch/path/FinPath.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::CameraList;
using finch::FinBasic;
using finch::FinCamera;
using finch::FinG;
using finch::FinObject;
using finch::group::FinTypedContainer;
using runtime::make;
using runtime::Ref;

class BasicCameras : public testing::Test {
protected:
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override {
        for (const Ref<FinCamera>& c : made) c->destroy();
        FinG::bitmap->reset();
    }
    Ref<CameraList> list(bool withCamera = true) {
        auto l = make<CameraList>();
        if (withCamera) {
            made.push_back(make<FinCamera>(0, 0, 32, 32, 1));
            l->items.push_back(made.back());
        }
        return l;
    }

    std::vector<Ref<FinCamera>> made;
    Ref<CameraList> defaults = list();
    ScopedAssign<Ref<CameraList>> defaults_{FinCamera::_defaultCameras, defaults};
    Ref<FinCamera> gameCamera = make<FinCamera>(0, 0, 16, 16, 1);
    ScopedAssign<Ref<FinCamera>> camera_{FinG::camera, gameCamera};
};

TEST_F(BasicCameras, TheNearestListUpTheContainersWins) {
    // Containers are what members know; a group lends its cameras only while it draws.
    auto outer = make<FinTypedContainer>();
    auto inner = make<FinTypedContainer>();
    auto object = make<FinObject>();
    outer->add(inner);
    inner->add(object);
    const Ref<CameraList> outerList = list(), innerList = list(), own = list();

    const struct {
        const char* name;
        Ref<CameraList> outer, inner, own, expected;
    } cases[] = {
        {"nothing set: the defaults", nullptr, nullptr, nullptr, defaults},
        {"the outer container's", outerList, nullptr, nullptr, outerList},
        {"the inner container's before the outer's", outerList, innerList, nullptr, innerList},
        {"its own before any container's", outerList, innerList, own, own},
        {"its own, containers without lists", nullptr, nullptr, own, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outer->set_cameras(c.outer);
        inner->set_cameras(c.inner);
        object->set_cameras(c.own);
        EXPECT_EQ(object->getCameras(), c.expected);
        EXPECT_EQ(object->getDefaultCamera(), c.expected->items.front());
        // Draw loops never ask the container.
        EXPECT_EQ(object->getCamerasLegacy(), c.own ? c.own : defaults);
    }
    outer->destroy();
}

TEST_F(BasicCameras, WithoutAnyCameraTheGameCameraIsTheDefault) {
    auto object = make<FinObject>();
    object->set_cameras(list(false));
    EXPECT_EQ(object->getDefaultCamera(), gameCamera);
    object->set_cameras(nullptr);
    FinCamera::_defaultCameras = nullptr;
    EXPECT_EQ(object->getCameras(), nullptr);
    EXPECT_EQ(object->getDefaultCamera(), gameCamera);
}

// A killed object is kept for reuse: revived, it draws where it drew before. Destroyed, it is done.
TEST_F(BasicCameras, KillKeepsTheOwnListAndDestroyDropsIt) {
    auto object = make<FinObject>();
    const Ref<CameraList> own = list();
    object->set_cameras(own);
    object->kill();
    object->revive();
    EXPECT_EQ(object->getCameras(), own);
    object->destroy();
    EXPECT_EQ(object->_cameras, nullptr);
    EXPECT_EQ(object->getCameras(), defaults);
}

// A path draws nothing of its own: without a list of its own or a container's, it goes where
// the object it moves goes.
TEST_F(BasicCameras, APathFallsBackToItsTargetsCameras) {
    auto holder = make<FinTypedContainer>();
    auto object = make<FinObject>();
    holder->add(object);
    const Ref<CameraList> own = list(), pathHeld = list(), held = list(), objects = list();
    holder->set_cameras(held);
    const struct {
        const char* name;
        Ref<CameraList> own;
        bool inContainer, withTarget;
        Ref<CameraList> expected;
    } cases[] = {
        {"its own list first", own, true, true, own},
        {"then its container's", nullptr, true, true, pathHeld},
        {"then its target's", nullptr, false, true, held},
        {"the defaults without a target", nullptr, false, false, defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = make<finch::path::FinPath>();
        auto pathHolder = make<FinTypedContainer>();
        pathHolder->set_cameras(pathHeld);
        if (c.inContainer) pathHolder->add(path);
        if (c.withTarget) path->target = object.get();
        path->set_cameras(c.own);
        EXPECT_EQ(runtime::Value(path).field("getCameras").call().as<CameraList>(), c.expected);
        pathHolder->destroy();
    }
    // The target's own answer, whatever it is made of.
    auto path = make<finch::path::FinPath>();
    path->target = object.get();
    object->set_cameras(objects);
    EXPECT_EQ(path->getCameras(), objects);
    holder->destroy();
}

TEST_F(BasicCameras, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("finch.FinBasic");
    ASSERT_NE(info, nullptr);
    auto object = make<FinObject>();
    const Ref<CameraList> own = list();
    const runtime::Value self(object), arg(own);
    EXPECT_EQ(self.field("set_cameras").call(std::span<const runtime::Value>(&arg, 1)).as<CameraList>(), own);
    EXPECT_EQ(info->getField(*object, "_cameras").as<CameraList>(), own);
    EXPECT_EQ(self.field("getCameras").call().as<CameraList>(), own);
    EXPECT_EQ(self.field("getCamerasLegacy").call().as<CameraList>(), own);
    EXPECT_EQ(self.field("getDefaultCamera").call().as<FinCamera>(), own->items.front());
}

}  // namespace

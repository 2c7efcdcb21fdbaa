// Which cameras an object draws on: its own list, else the nearest container's up the chain, else
// the default list; the first of them is its default camera, else the game's camera.
#include <gtest/gtest.h>

#include "ScopedAssign.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinObject.h"
#include "finch/group/FinTypedContainer.h"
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

// The camera list: adding, removing and resetting cameras, their numbering and stacking in the
// game, the shared background colour, and the per-frame work a running game does on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "EndsWithin.h"
#include "LogCapture.h"
#include "ScopedAssign.h"
#include "StageFixture.h"
#include "finch/CameraList.h"
#include "finch/FinBasic.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinObject.h"
#include "finch/FinState.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/BitmapData.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"

using finch::FinCamera;
using finch::FinG;
using finch::graphics::FinGraphic;
using runtime::make;
using runtime::Ref;

namespace {

struct CameraListFixture : testing::Test {
    void SetUp() override {
        FinG::scaleMode->scale->set(1, 1);
        dropEveryCamera();  // whatever an earlier test of the program left listed
        removed.clear();
        FinG::cameras->cameraRemoved->add(onRemoved);
    }
    void TearDown() override {
        FinG::cameras->cameraRemoved->remove(onRemoved);
        dropEveryCamera();
    }
    static void dropEveryCamera() {
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        FinG::cameras->defaults->items.clear();
        FinG::camera = nullptr;
    }
    std::vector<FinCamera*> removed;
    finch::util::_FinSignal::FinSignal1::Listener onRemoved = [this](runtime::Value v) {
        removed.push_back(v.as<FinCamera>().get());
    };
    ScopedAssign<int32_t> width_{FinG::width, 320};
    ScopedAssign<int32_t> height_{FinG::height, 240};
    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
};

TEST_F(CameraListFixture, ResetDestroysEveryCameraAndMakesADefaultOne) {
    auto a = FinG::cameras->add(make<FinCamera>());
    auto b = FinG::cameras->add(make<FinCamera>(), false);
    EXPECT_EQ(b->ID, 1);
    EXPECT_EQ(FinG::cameras->defaults->items.size(), 1u);  // b draws only what is given to it
    FinG::cameras->reset();
    EXPECT_EQ(removed, (std::vector<FinCamera*>{a.get(), b.get()}));
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(a->heronSprite);
    ASSERT_EQ(FinG::cameras->list.size(), 1u);
    EXPECT_EQ(FinG::cameras->list[0], FinG::camera);
    ASSERT_EQ(FinG::cameras->defaults->items.size(), 1u);
    EXPECT_EQ(FinG::cameras->defaults->items[0], FinG::camera);
    EXPECT_EQ(FinG::camera->ID, 0);

    // Objects without cameras of their own draw to the defaults; their first is the default camera.
    auto object = make<finch::FinBasic>();
    EXPECT_EQ(object->getCameras(), FinG::cameras->defaults);
    EXPECT_EQ(object->getDefaultCamera(), FinG::camera);
    auto own = make<finch::CameraList>();
    object->set_cameras(own);
    EXPECT_EQ(object->getCameras(), own);
    EXPECT_EQ(object->getDefaultCamera(), FinG::camera);  // an empty list falls back too
    object->destroy();
    EXPECT_EQ(object->getCamerasLegacy(), FinG::cameras->defaults);
}

// A listener told of each removal that resets the list again, as a caller by name can set up: the
// reset it is told from ends, and the cameras listed again stay.
TEST_F(CameraListFixture, AResetThatARemovalListenerRepeatsEnds) {
    const auto cameras = runtime::Value(FinG::cameras);
    const runtime::Value reset = cameras.field("reset");
    cameras.field("cameraRemoved").field("add").call(std::vector<runtime::Value>{reset});
    FinG::cameras->add(make<FinCamera>());
    FinG::cameras->add(make<FinCamera>());
    testsupport::endsWithin(std::chrono::seconds(10), "the reset", [] { FinG::cameras->reset(); });
    cameras.field("cameraRemoved").field("remove").call(std::vector<runtime::Value>{reset});
    ASSERT_TRUE(FinG::camera);
    EXPECT_NE(std::find(FinG::cameras->list.begin(), FinG::cameras->list.end(), FinG::camera), FinG::cameras->list.end());
    for (const Ref<FinCamera>& camera : FinG::cameras->list) EXPECT_TRUE(camera);
}

// Both camera lists read and written by name; defaults written by name are published with them,
// so that they stay the one list every basic without cameras draws to.
TEST_F(CameraListFixture, ListsByName) {
    const runtime::ClassInfo& info = *runtime::ClassInfo::forName("finch.system.frontEnds.CameraFrontEnd");
    auto a = FinG::cameras->add(make<FinCamera>());
    auto b = FinG::cameras->add(make<FinCamera>(), false);
    const runtime::Value list = info.getField(*FinG::cameras, "list");
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.asArray()->items, (std::vector<runtime::Value>{runtime::Value(a), runtime::Value(b)}));
    EXPECT_EQ(info.getField(*FinG::cameras, "defaults").asObject(), FinG::cameras->defaults);
    const Ref<finch::CameraList> before = FinG::cameras->defaults;
    const auto other = make<finch::CameraList>();
    other->items.push_back(b);
    info.setField(*FinG::cameras, "defaults", runtime::Value(other));
    EXPECT_EQ(FinG::cameras->defaults, other);
    EXPECT_EQ(FinCamera::_defaultCameras, other);
    EXPECT_EQ(make<finch::FinBasic>()->getDefaultCamera(), b);
    info.setField(*FinG::cameras, "defaults", runtime::Value(before));
    EXPECT_EQ(FinCamera::_defaultCameras, before);

    info.setField(*FinG::cameras, "list", runtime::Value::array({runtime::Value(b)}));
    EXPECT_EQ(FinG::cameras->list, (std::vector<Ref<FinCamera>>{b}));
    FinG::cameras->list = {a, b};
}

TEST_F(CameraListFixture, RemovingRenumbersInTileModeOnly) {
    for (bool tile : {true, false}) {
        SCOPED_TRACE(tile);
        ScopedAssign<bool> mode(FinG::renderTile, tile);
        ScopedAssign<bool> blit(FinG::renderBlit, !tile);
        std::vector<Ref<FinCamera>> three;
        for (int i = 0; i < 3; ++i) three.push_back(FinG::cameras->add(make<FinCamera>()));
        FinG::cameras->remove(three[1], false);
        EXPECT_EQ(three[2]->ID, tile ? 1 : 2);
        EXPECT_TRUE(three[1]->exists);  // not destroyed
        EXPECT_TRUE(three[1]->heronSprite);
        EXPECT_EQ(FinG::cameras->defaults->items.size(), 2u);
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
    }

    testsupport::LogCapture warnings;
    removed.clear();
    auto stranger = make<FinCamera>();
    FinG::cameras->remove(stranger);
    FinG::cameras->remove(nullptr);
    ASSERT_FALSE(warnings.texts.empty());
    EXPECT_EQ(warnings.texts[0], "FinG.cameras.remove(): The camera you attempted to remove is not a part of the game.");
    EXPECT_TRUE(stranger->exists);
    EXPECT_TRUE(removed.empty());
}

TEST_F(CameraListFixture, OneBackgroundColourForAll) {
    EXPECT_EQ(FinG::cameras->get_bgColor(), finch::util::color::BLACK);
    FinG::cameras->reset();
    auto second = FinG::cameras->add(make<FinCamera>());
    FinG::cameras->set_bgColor(0x112233);
    EXPECT_EQ(FinG::camera->bgColor, 0x112233);
    EXPECT_EQ(second->bgColor, 0x112233);
    // A camera made later takes the main camera's colour.
    EXPECT_EQ(make<FinCamera>()->bgColor, 0x112233);
    second->bgColor = 0x445566;
    EXPECT_EQ(FinG::cameras->get_bgColor(), 0x112233);
    FinG::cameras->remove(FinG::camera, false);
    EXPECT_EQ(FinG::cameras->get_bgColor(), 0x112233);  // still FinG.camera's, though it left the list
}

TEST_F(CameraListFixture, InvisibleCamerasAreNotDrawnInactiveOnesNotUpdated) {
    Ref<FinGraphic> g = FinGraphic::fromRectangle(4, 4, 0xFFFFFFFFu);
    auto hidden = FinG::cameras->add(make<FinCamera>());
    auto idle = FinG::cameras->add(make<FinCamera>());
    hidden->set_visible(false);
    idle->set_active(false);
    for (const auto& camera : {hidden, idle}) camera->drawPixels(g->get_imageFrame()->get_frame(), nullptr, finch::math::FinMatrix());
    idle->target = make<finch::FinObject>(500, 500, 10, 10);
    FinG::cameras->update(1.0 / 60);
    EXPECT_EQ(idle->scroll->x, 0);
    FinG::cameras->lock();
    EXPECT_TRUE(hidden->_headOfDrawStack);  // not cleared
    EXPECT_FALSE(idle->_headOfDrawStack);
    FinG::bitmap->remove(g);
}

using Log = std::vector<std::string>;

// A running game in blit mode (the stage's software context): cameras sit below the input
// container in the order added, and every frame clears them to their background colour.
struct CamerasInAGame : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        stage->addChild(heron::Lib::get_current());
        game = make<finch::FinGame>(0, 0, runtime::Value(), 60, 60, true);
        game->getTimer = [this] { return clock; };
        heron::Lib::get_current()->addChild(game.get());
    }
    void TearDown() override {
        while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
        FinG::camera = nullptr;
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        FinG::reset();
        finch::FinObject::defaultPixelPerfectPosition = false;
        StageFixture::TearDown();
    }
    int32_t clock = 0;
    Ref<finch::FinGame> game;
};

TEST_F(CamerasInAGame, StackingAndThePerFrameClear) {
    ASSERT_TRUE(FinG::renderBlit);
    Ref<FinCamera> main = FinG::camera;
    ASSERT_TRUE(main);
    EXPECT_EQ(main->width, FinG::width);
    EXPECT_EQ(game->getChildIndex(main->heronSprite.get()), 0);
    EXPECT_EQ(game->getChildIndex(game->_inputContainer.get()), 1);
    auto second = FinG::cameras->add(make<FinCamera>());
    const Ref<heron::display::Sprite> secondSprite = second->heronSprite;
    EXPECT_EQ(game->getChildIndex(secondSprite.get()), 1);
    EXPECT_EQ(game->getChildIndex(game->_inputContainer.get()), 2);

    FinG::cameras->set_bgColor(static_cast<int32_t>(0xFF336699u));
    clock += 17;
    frame(16);
    EXPECT_EQ(main->buffer->getPixel32(1, 1), 0xFF336699u);
    EXPECT_EQ(second->buffer->getPixel32(1, 1), 0xFF336699u);

    // A state switch makes a fresh default camera and takes the old ones off the game.
    FinG::switchState(runtime::Value(make<finch::FinState>()));
    clock += 17;
    frame(16);
    EXPECT_NE(FinG::camera, main);
    EXPECT_FALSE(main->heronSprite);
    EXPECT_EQ(game->getChildIndex(secondSprite.get()), -1);
    EXPECT_EQ(FinG::cameras->list.size(), 1u);
    EXPECT_EQ(game->getChildIndex(FinG::camera->heronSprite.get()), 0);
}

}  // namespace

// Cameras in a 1280 × 720 game: geometry, follow and scroll, effects and the draw stack, plus the
// picture they put on a real GL context (tile mode) and into their buffer (blit mode).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FinCameraGlobals.h"
#include "GLDrawFixture.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinObject.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/graphics/tile/FinDrawQuadsItem.h"
#include "finch/math/FinRandom.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/FinSprite.h"
#include "finch/group/FinTypedGroup.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/geom/Transform.h"
#include "runtime/Exception.h"
#include "runtime/Weak.h"

using finch::FinCamera;
using finch::FinCameraFollowStyle;
using finch::FinG;
using finch::graphics::FinGraphic;
using finch::graphics::tile::FinDrawQuadsItem;
using finch::math::FinMatrix;
using runtime::make;
using runtime::Ref;

namespace {

using testsupport::CameraGlobals;

class Cameras : public testing::Test {
protected:
    CameraGlobals globals{1280, 720, true};
};

TEST_F(Cameras, DefaultCameraOfTheFrontEnd) {
    int resized = 0;
    finch::util::_FinSignal::FinSignal1::Listener count = [&](runtime::Value) { ++resized; };
    FinG::cameras->cameraResized->add(count);
    FinG::cameras->reset();
    FinG::cameras->cameraResized->remove(count);
    const Ref<FinCamera> camera = FinG::camera;
    ASSERT_TRUE(camera);
    EXPECT_EQ(resized, 3);
    EXPECT_EQ(camera->width, 1280);
    EXPECT_EQ(camera->height, 720);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(camera->initialZoom, 1);
    EXPECT_EQ(camera->viewMarginX, 0);
    EXPECT_EQ(camera->viewMarginY, 0);
    EXPECT_EQ(camera->heronSprite->get_x(), 640);
    EXPECT_EQ(camera->heronSprite->get_y(), 360);
    const Ref<heron::geom::Rectangle> clip = camera->_scrollRect->get_scrollRect();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->x, 0);
    EXPECT_EQ(clip->width, 1280);
    EXPECT_EQ(clip->height, 720);
    EXPECT_EQ(camera->_scrollRect->get_x(), -640);
    EXPECT_EQ(camera->_scrollRect->get_y(), -360);
    EXPECT_EQ(camera->bgColor, finch::util::color::BLACK);
    EXPECT_FALSE(camera->pixelPerfectRender);
    EXPECT_TRUE(camera->canvas);
    EXPECT_FALSE(camera->buffer);
    EXPECT_EQ(camera->ID, 0);
    ASSERT_EQ(FinG::cameras->defaults->items.size(), 1u);
    EXPECT_EQ(FinG::cameras->defaults->items[0], camera);
    EXPECT_EQ(FinCamera::_defaultCameras, FinG::cameras->defaults);

    // A width of 0 at zoom 2 is the game width halved, taken up to the next pixel.
    ScopedAssign<int32_t> odd(FinG::width, 1281);
    auto zoomed = make<FinCamera>(0, 0, 0, 0, 2);
    EXPECT_EQ(zoomed->width, 641);
    EXPECT_EQ(zoomed->initialZoom, 2);
}

TEST_F(Cameras, ZoomSizeTintAndVisibility) {
    auto camera = make<FinCamera>();
    camera->set_zoom(2);
    EXPECT_EQ(camera->viewMarginX, 320);
    EXPECT_EQ(camera->viewMarginY, 180);
    EXPECT_EQ(camera->canvas->get_x(), -640);
    EXPECT_EQ(camera->canvas->get_y(), -360);
    EXPECT_EQ(camera->canvas->get_scaleX(), 2);
    EXPECT_EQ(camera->canvas->get_scaleY(), 2);
    EXPECT_EQ(camera->_scrollRect->get_scrollRect()->width, 1280);
    EXPECT_EQ(camera->set_zoom(0), FinCamera::defaultZoom);
    EXPECT_EQ(camera->viewMarginX, 0);

    int resized = 0;
    finch::util::_FinSignal::FinSignal1::Listener count = [&](runtime::Value) { ++resized; };
    FinG::cameras->cameraResized->add(count);
    for (int32_t refused : {1280, 0, -5}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(camera->set_width(refused), refused);
        EXPECT_EQ(camera->width, 1280);
    }
    EXPECT_EQ(resized, 0);
    camera->set_width(640);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(camera->_heronOffset->x, 320);
    FinG::cameras->cameraResized->remove(count);

    auto before = camera->canvas->get_transform()->get_colorTransform();
    camera->set_color(static_cast<int32_t>(0x80FF0000u));
    auto tint = camera->canvas->get_transform()->get_colorTransform();
    EXPECT_EQ(tint->redMultiplier, 1);
    EXPECT_EQ(tint->greenMultiplier, 0);
    EXPECT_EQ(tint->blueMultiplier, 0);
    EXPECT_EQ(tint->alphaMultiplier, before->alphaMultiplier);

    camera->set_visible(false);
    EXPECT_FALSE(camera->heronSprite->get_visible());
    EXPECT_FALSE(camera->visible);
    EXPECT_THROW(camera->set_cameras(nullptr), runtime::Exception);
}

// A camera's construction tells cameraResized of it from its first size on, and a listener may
// keep it: whatever the listener does then (the front end reset to the new camera, which lists
// it and destroys it on the next telling; an error after keeping it), the camera it kept is never
// freed under it. Kept, it ends destroyed; kept by nobody, the construction fails as any does.
TEST_F(Cameras, ACameraAListenerKeptDuringItsConstructionOutlivesAFailureThere) {
    struct Case {
        const char* name;
        bool resetToIt, keep, fail;
    };
    const Case cases[] = {
        {"the front end reset to it", true, false, false},
        {"kept, then an error", false, true, true},
        {"kept by nobody, then an error", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the listener reaches lives as long as it does: a pass a listener's error ended
        // keeps a removal for the next whole pass, which still calls it.
        struct Seen {
            Case c{};
            bool on = true, failed = false;
            Ref<FinCamera> kept;
            runtime::Weak<FinCamera> camera;
        };
        const auto seen = std::make_shared<Seen>();
        seen->c = c;
        finch::util::_FinSignal::FinSignal1::Listener listener = [seen](runtime::Value v) {
            if (!seen->on) return;
            const Ref<FinCamera> camera = runtime::cast<FinCamera>(Ref<runtime::Object>(v.asObject()));
            seen->camera = camera;
            if (seen->c.resetToIt) FinG::cameras->reset(camera);
            if (seen->c.keep) seen->kept = camera;
            if (seen->c.fail && !seen->failed) {
                seen->failed = true;
                throw runtime::Exception("refused");
            }
        };
        FinG::cameras->cameraResized->add(listener);
        Ref<FinCamera> made;
        try {
            made = make<FinCamera>();
        } catch (const runtime::Exception&) {
        }
        seen->on = false;
        FinG::cameras->cameraResized->remove(listener);
        const bool held = c.resetToIt || c.keep;
        if (held && !seen->camera) {
            // Freed under its holders: let go of them without touching it.
            (void)seen->kept.detach();
            if (c.resetToIt) (void)FinG::camera.detach();
            ADD_FAILURE() << "the camera was freed while a listener kept it";
            continue;
        }
        EXPECT_EQ(static_cast<bool>(made), held || !c.fail) << "only a camera nobody kept fails to be made";
        if (!held) continue;
        const Ref<FinCamera> camera = c.resetToIt ? FinG::camera : seen->kept;
        seen->kept = nullptr;
        ASSERT_TRUE(camera);
        EXPECT_FALSE(camera->heronSprite) << "it ends destroyed";
        EXPECT_NO_THROW(FinG::cameras->reset());
        EXPECT_TRUE(FinG::camera && FinG::camera->heronSprite) << "the front end goes on with a camera of its own";
    }
}

TEST_F(Cameras, FollowWithoutDeadZoneCentresTheTarget) {
    auto camera = make<FinCamera>();
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->scroll->x, 0);
    EXPECT_EQ(camera->scroll->y, 0);
    camera->target = make<finch::FinObject>(100, 50, 32, 32);
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->scroll->x, -524);
    EXPECT_EQ(camera->scroll->y, -294);
}

// One dead-zone case for every style: all but SCREEN_BY_SCREEN keep the target's far edge at the
// dead zone's; SCREEN_BY_SCREEN moves exactly one view when the target crosses the right edge.
TEST_F(Cameras, EveryFollowStyleOnOneDeadZone) {
    struct Case {
        std::optional<FinCameraFollowStyle> style;
        double targetX, scrollX, scrollY;
    };
    using S = FinCameraFollowStyle;
    const Case cases[] = {
        {std::nullopt, 1300, 652, 112}, {S::LOCKON, 1300, 652, 112},        {S::PLATFORMER, 1300, 652, 112},
        {S::TOPDOWN, 1300, 652, 112},   {S::TOPDOWN_TIGHT, 1300, 652, 112}, {S::NO_DEAD_ZONE, 1300, 652, 112},
        {S::SCREEN_BY_SCREEN, 1300, 1280, 0},
        // Partly outside on the left, its right edge still inside: no move.
        {S::SCREEN_BY_SCREEN, -20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.style ? static_cast<int>(*c.style) : -1) << " at " << c.targetX);
        auto camera = make<FinCamera>();
        camera->style = c.style;
        camera->deadzone = finch::math::FinRect::fromPool(600, 300, 80, 120);
        camera->target = make<finch::FinObject>(c.targetX, 500, 32, 32);
        camera->update(1.0 / 60);
        EXPECT_EQ(camera->scroll->x, c.scrollX);
        EXPECT_EQ(camera->scroll->y, c.scrollY);
    }
    // A dead zone of width 0: the right rule wins.
    auto camera = make<FinCamera>();
    camera->deadzone = finch::math::FinRect::fromPool(600, 0, 0, 720);
    camera->target = make<finch::FinObject>(700, 0, 32, 32);
    camera->updateFollow();
    EXPECT_EQ(camera->_scrollTarget->x, 700 + 32 - 600);
}

TEST_F(Cameras, LerpIsTheSameApproachPerSecondAtAnyStep) {
    for (const auto& [elapsed, fraction] : {std::pair{1.0 / 60, 0.1}, std::pair{1.0 / 30, 0.19}}) {
        SCOPED_TRACE(elapsed);
        auto camera = make<FinCamera>();
        camera->followLerp = 0.1;
        camera->_scrollTarget->set(100, 200);
        camera->updateLerp(elapsed);
        EXPECT_NEAR(camera->scroll->x, 100 * fraction, 1e-9);
        EXPECT_NEAR(camera->scroll->y, 200 * fraction, 1e-9);
    }
}

TEST_F(Cameras, BoundsHoldTheVisibleArea) {
    auto camera = make<FinCamera>();
    camera->maxScrollX = 1000;
    camera->scroll->set(500, 0);
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->scroll->x, -280);
    camera->minScrollX = 0;
    camera->scroll->set(500, 0);
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->scroll->x, -280);  // the maximum wins

    auto zoomed = make<FinCamera>();
    zoomed->set_zoom(2);
    zoomed->minScrollX = 0;
    zoomed->scroll->set(-1000, 0);
    zoomed->update(1.0 / 60);
    EXPECT_EQ(zoomed->scroll->x, -320);
}

class CameraEffects : public Cameras {
protected:
    ScopedAssign<Ref<finch::math::FinRandom>> random_{FinG::random, make<finch::math::FinRandom>(42)};
};

TEST_F(CameraEffects, ShakeDisplacesForItsTimeThenCallsBackOnce) {
    auto camera = make<FinCamera>();
    int completed = 0;
    camera->shake(0.02, 0.2, [&] { ++completed; });
    std::vector<std::pair<double, double>> offsets;
    for (int step = 1; step <= 20; ++step) {
        camera->update(1.0 / 60);
        offsets.emplace_back(camera->heronSprite->get_x() - 640, camera->heronSprite->get_y() - 360);
        if (step == 12) {
            EXPECT_EQ(completed, 0);
        }
        if (step == 13) {
            EXPECT_EQ(completed, 1);
        }
    }
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(offsets[0].first, -25.55, 0.01);
    EXPECT_NEAR(offsets[0].second, 2.055, 0.001);
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE(step);
        if (step < 12) {
            EXPECT_NE(offsets[step].first, 0);
            EXPECT_LT(std::abs(offsets[step].first), 25.6);
            EXPECT_LT(std::abs(offsets[step].second), 14.4);
            // Tile mode does not snap the shake to whole pixels.
            if (step == 0) {
                EXPECT_NE(offsets[step].first, std::floor(offsets[step].first));
            }
        } else {
            EXPECT_EQ(offsets[step].first, 0);
            EXPECT_EQ(offsets[step].second, 0);
        }
    }
    // Without force a running shake stays; vertical only draws one number per step.
    camera->shake(0.02, 1, nullptr, true, 16);
    camera->shake(0.5, 9, nullptr, false);
    EXPECT_EQ(camera->_fxShakeIntensity, 0.02);
    finch::math::FinRandom replay(42);
    replay.internalSeed = FinG::random->internalSeed;
    camera->update(1.0 / 60);
    EXPECT_EQ(camera->heronSprite->get_x(), 640);
    EXPECT_NEAR(camera->heronSprite->get_y() - 360, replay.float_(-1, 1) * 0.02 * 720, 1e-9);
}

TEST_F(CameraEffects, FlashAndFadeRunTheirTime) {
    auto camera = make<FinCamera>();
    int flashed = 0, faded = 0;
    camera->_fxFlashColor = static_cast<int32_t>(0xFFFFFFFFu);
    camera->_fxFlashAlpha = 1;
    camera->_fxFlashDuration = 0.5;
    camera->_fxFlashComplete = [&] { ++flashed; };
    for (int step = 0; step < 15; ++step) camera->update(1.0 / 60);
    EXPECT_NEAR(camera->_fxFlashAlpha, 0.5, 1e-9);
    for (int step = 0; step < 30; ++step) camera->update(1.0 / 60);
    EXPECT_LE(camera->_fxFlashAlpha, 0);
    EXPECT_EQ(flashed, 1);

    camera->_fxFadeColor = static_cast<int32_t>(0xFF000000u);
    camera->_fxFadeDuration = 1;
    camera->_fxFadeIn = false;
    camera->_fxFadeComplete = [&] { ++faded; };
    int doneOn = 0;
    for (int step = 1; step <= 90; ++step) {
        camera->update(1.0 / 60);
        if (faded == 1 && doneOn == 0) doneOn = step;
    }
    EXPECT_EQ(doneOn, 60);
    EXPECT_EQ(faded, 1);
    EXPECT_EQ(camera->_fxFadeAlpha, 1);
    EXPECT_EQ(camera->_fxFadeDuration, 0);

    // Fading in from 1 ends at 0.
    camera->_fxFadeIn = true;
    camera->_fxFadeDuration = 1;
    for (int step = 0; step < 61; ++step) camera->update(1.0 / 60);
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
    EXPECT_EQ(faded, 2);
}

TEST_F(Cameras, TileFillCoversTheVisibleAreaAndAPixel) {
    auto camera = make<FinCamera>();
    heron::display::Graphics& graphics = *camera->canvasGraphics_();
    camera->fill(0, true, 0);
    EXPECT_FALSE(graphics.__bounds);
    camera->fill(0, true, 1);
    ASSERT_TRUE(graphics.__bounds);
    EXPECT_EQ(graphics.__bounds->x, -1);
    EXPECT_EQ(graphics.__bounds->y, -1);
    EXPECT_EQ(graphics.__bounds->width, 1282);
    EXPECT_EQ(graphics.__bounds->height, 722);
}

class CameraBatches : public Cameras {
protected:
    void SetUp() override { FinG::bitmap->reset(); }
    void TearDown() override { FinG::bitmap->reset(); }
    static finch::graphics::frames::FinFrame* frameOf(const Ref<FinGraphic>& g) { return g->get_imageFrame()->get_frame(); }
};

// Batching looks at the latest item only: the same graphic and state again joins it, anything
// else starts a new item, also when an older item would match.
TEST_F(CameraBatches, OnlyTheLatestItemIsReused) {
    Ref<FinGraphic> a = FinGraphic::fromRectangle(4, 4, 0xFFFF0000u);
    Ref<FinGraphic> b = FinGraphic::fromRectangle(4, 4, 0xFF00FF00u);
    auto camera = make<FinCamera>();
    const FinMatrix m;
    heron::geom::ColorTransform red(0.5);
    struct Draw {
        FinGraphic* graphic;
        const heron::geom::ColorTransform* tint;
        std::optional<int32_t> blend;
    };
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        std::vector<int> quadsPerItem;
    };
    const Case cases[] = {
        {"same graphic twice", {{a.get(), nullptr, {}}, {a.get(), nullptr, {}}}, {2}},
        {"another graphic between", {{a.get(), nullptr, {}}, {b.get(), nullptr, {}}, {a.get(), nullptr, {}}}, {1, 1, 1}},
        {"a tint starts an item", {{a.get(), nullptr, {}}, {a.get(), &red, {}}}, {1, 1}},
        {"two blend modes", {{a.get(), nullptr, 1}, {a.get(), nullptr, 2}}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->clearDrawStack();
        for (const Draw& d : c.draws) {
            camera->drawPixels(d.graphic == a.get() ? frameOf(a) : frameOf(b), nullptr, m, d.tint, d.blend);
        }
        std::vector<int> quads;
        for (Ref<finch::graphics::tile::FinDrawBaseItem> item = camera->_headOfDrawStack; item; item = item->next) {
            quads.push_back(static_cast<FinDrawQuadsItem&>(*item).rects->get_length() / 4);
        }
        EXPECT_EQ(quads, c.quadsPerItem);
    }

    // Clearing returns the quad list from its latest item back, so the pool's head is the frame's
    // first item, and the next frame starts with it.
    camera->clearDrawStack();
    camera->drawPixels(frameOf(a), nullptr, m);
    const Ref<finch::graphics::tile::FinDrawBaseItem> first = camera->_headOfDrawStack;
    camera->drawPixels(frameOf(b), nullptr, m);
    camera->clearDrawStack();
    EXPECT_FALSE(camera->_headOfDrawStack);
    EXPECT_FALSE(camera->_currentDrawItem);
    EXPECT_FALSE(camera->_headTiles);
    EXPECT_FALSE(camera->_headTriangles);
    EXPECT_EQ(FinCamera::_storageTilesHead, first);
    EXPECT_EQ(camera->startQuadBatch(b.get(), false), first);

    // A destroyed graphic is refused, and the item it took goes back to the pool.
    camera->clearDrawStack();
    const Ref<FinDrawQuadsItem> poolHead = FinCamera::_storageTilesHead;
    FinG::bitmap->remove(b);
    try {
        (void)camera->startQuadBatch(b.get(), false);
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Attempted to queue an invalid FinDrawItem, did you destroy a cached sprite?");
    }
    EXPECT_EQ(FinCamera::_storageTilesHead, poolHead);
    EXPECT_FALSE(camera->_headOfDrawStack);
}

// Tile mode on a real context: a 64 × 64 camera filled with a half-transparent background, then
// two overlapping quads of two graphics drawn in order, each batch one draw call.
class CamerasGL : public testsupport::GLDrawFixture {
protected:
    void SetUp() override {
        GLDrawFixture::SetUp();
        FinG::bitmap->reset();
    }
    void TearDown() override {
        FinG::bitmap->reset();
        GLDrawFixture::TearDown();
    }
    CameraGlobals globals{kSize, kSize, true};
};

TEST_F(CamerasGL, FillsAndBatchesReadBack) {
    FinG::cameras->reset();
    Ref<FinCamera> camera = FinG::camera;
    camera->bgColor = static_cast<int32_t>(0x80FFFFFFu);
    FinG::cameras->lock();
    FinG::cameras->render();
    FinG::cameras->unlock();
    draw(*camera->heronSprite);
    const auto half = pixel(10, 10);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(half[channel], 128, 2);

    Ref<FinGraphic> green = FinGraphic::fromRectangle(8, 8, 0xFF00FF00u);
    Ref<FinGraphic> red = FinGraphic::fromRectangle(8, 8, 0xFFFF0000u);
    camera->bgColor = static_cast<int32_t>(0xFF000000u);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        FinG::cameras->lock();
        camera->drawPixels(green->get_imageFrame()->get_frame(), nullptr, FinMatrix(2, 0, 0, 2, 4, 4));
        camera->drawPixels(green->get_imageFrame()->get_frame(), nullptr, FinMatrix(1, 0, 0, 1, 40, 40));
        camera->copyPixels(red->get_imageFrame()->get_frame(), nullptr, nullptr, heron::geom::Point(12, 12));
        FinG::cameras->render();
        FinG::cameras->unlock();
        EXPECT_EQ(finch::graphics::tile::FinDrawBaseItem::drawCalls, 2);
        draw(*camera->heronSprite);
        EXPECT_EQ(pixel(6, 6)[1], 255);
        EXPECT_EQ(pixel(42, 42)[1], 255);
        const auto over = pixel(14, 14);
        EXPECT_EQ(over[0], 255);
        EXPECT_EQ(over[1], 0);
        EXPECT_EQ(pixel(60, 2)[0], 0);  // the black background
    }

    // A white flash of alpha byte 128 at full strength paints at 128/255 over the black background.
    camera->_fxFlashColor = static_cast<int32_t>(0x80FFFFFFu);
    camera->_fxFlashAlpha = 1;
    FinG::cameras->lock();
    FinG::cameras->render();
    FinG::cameras->unlock();
    draw(*camera->heronSprite);
    const auto flash = pixel(30, 30);
    EXPECT_NEAR(flash[0], 128, 2);
    EXPECT_NEAR(flash[2], 128, 2);
}

class BlitCameras : public testing::Test {
protected:
    CameraGlobals globals{16, 16, false};
};

TEST_F(BlitCameras, FillsIntoTheBuffer) {
    FinG::cameras->reset();
    Ref<FinCamera> camera = FinG::camera;
    ASSERT_TRUE(camera->buffer);
    EXPECT_TRUE(camera->pixelPerfectRender);
    EXPECT_FALSE(camera->canvas);
    camera->bgColor = static_cast<int32_t>(0x80FF0000u);
    FinG::cameras->lock();
    FinG::cameras->render();
    FinG::cameras->unlock();
    EXPECT_EQ(camera->buffer->getPixel32(3, 3), 0x80FF0000u);

    // Blended over opaque blue, translucent red mixes; without blending it replaces.
    camera->fill(static_cast<int32_t>(0xFF0000FFu), false);
    camera->fill(static_cast<int32_t>(0x80FF0000u), true);
    const uint32_t mixed = camera->buffer->getPixel32(5, 5);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2);
    camera->fill(static_cast<int32_t>(0x80FF0000u), false);
    EXPECT_EQ(camera->buffer->getPixel32(5, 5), 0x80FF0000u);

    // The flash overlay carries its alpha byte scaled by the flash strength.
    camera->fill(static_cast<int32_t>(0xFF000000u), false);
    camera->_fxFlashColor = static_cast<int32_t>(0xFFFFFFFFu);
    camera->_fxFlashAlpha = 0.5;
    camera->drawFX();
    const uint32_t flashed = camera->buffer->getPixel32(5, 5);
    EXPECT_NEAR(static_cast<int>((flashed >> 8) & 0xFF), 128, 2);

    // A new size replaces the buffers at the next clearing.
    camera->set_width(8);
    camera->checkResize();
    EXPECT_EQ(camera->buffer->width, 8);
    EXPECT_EQ(camera->_fill->width, 8);
    EXPECT_EQ(camera->_heronRect->width, 8);
}

// In blit mode the camera's screen sprite shows its buffer from the top-left corner; a new size
// gives it the new buffer and drops the old buffer's graphic once nothing else uses it.
TEST_F(BlitCameras, TheScreenSpriteFollowsTheBuffer) {
    FinG::bitmap->reset();
    auto camera = make<FinCamera>(0, 0, 16, 16, 1);
    ASSERT_TRUE(camera->screen);
    ASSERT_TRUE(camera->screen->graphic);
    EXPECT_EQ(camera->screen->graphic->bitmap, camera->buffer);
    EXPECT_EQ(camera->screen->origin->x, 0);
    EXPECT_EQ(camera->screen->origin->y, 0);
    const Ref<FinGraphic> old = camera->screen->graphic;
    ASSERT_TRUE(old->key);
    const std::string oldKey = *old->key;

    camera->set_width(8);
    camera->checkResize();
    EXPECT_NE(camera->screen->graphic, old);
    EXPECT_EQ(camera->screen->graphic->bitmap, camera->buffer);
    EXPECT_TRUE(old->isDestroyed());
    EXPECT_FALSE(FinG::bitmap->get(oldKey));

    // The clearing and the effects pass mark it for a fresh copy.
    FinG::cameras->add(camera);
    camera->screen->dirty = false;
    FinG::cameras->lock();
    EXPECT_TRUE(camera->screen->dirty);
    camera->screen->dirty = false;
    FinG::cameras->unlock();
    EXPECT_TRUE(camera->screen->dirty);

    const Ref<finch::FinSprite> screen = camera->screen;
    FinG::cameras->remove(camera);
    EXPECT_FALSE(camera->screen);
    EXPECT_FALSE(screen->exists);
    FinG::bitmap->reset();
}

// A group with cameras of its own lends them to members without any for its draw, and puts the
// default list back afterwards.
TEST_F(Cameras, AGroupsCamerasServeItsMembersWhileItDraws) {
    FinG::cameras->reset();
    auto own = make<FinCamera>(0, 0, 64, 64, 1);
    auto list = make<finch::CameraList>();
    list->items.push_back(own);
    auto group = make<finch::group::FinTypedGroup>();
    group->set_cameras(list);
    auto sprite = make<finch::FinSprite>(4, 4);
    sprite->makeGraphic(8, 8, 0xFFFF0000u);
    group->add(sprite);
    const Ref<finch::CameraList> defaults = FinCamera::_defaultCameras;
    group->draw();
    EXPECT_EQ(FinCamera::_defaultCameras, defaults);
    EXPECT_TRUE(own->_headTiles) << "drawn to the group's camera";
    EXPECT_FALSE(FinG::camera->_headTiles) << "not to the default one";
    group->destroy();
    own->destroy();
    FinG::bitmap->reset();
}

}  // namespace

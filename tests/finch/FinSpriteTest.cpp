#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FinCameraGlobals.h"
#include "GLDrawFixture.h"
#include "ScopedAssign.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinFramesCollection.h"
#include "finch/graphics/tile/FinDrawQuadsItem.h"
#include "finch/math/FinMatrix.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/util/FinSpriteUtil.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"
#include "wren/graphics/Image.h"
#include "wren/utils/Resource.h"

using finch::CameraList;
using finch::FinCamera;
using finch::FinG;
using finch::FinSprite;
using finch::graphics::FinGraphic;
using finch::graphics::tile::FinDrawBaseItem;
using finch::graphics::tile::FinDrawQuadsItem;
using finch::math::FinPoint;
using finch::math::FinRect;
using heron::display::BitmapData;
using runtime::Ref;
using runtime::Value;

namespace {

using Four = std::array<double, 4>;

Four four(const FinRect& r) { return {r.x, r.y, r.width, r.height}; }

// 16 x 16, quadrants red (top left), green (top right), blue (bottom left), white (bottom right).
Ref<BitmapData> quadrants() {
    auto b = runtime::make<BitmapData>(16, 16, true, 0);
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int q = 0; q < 4; ++q) {
        heron::geom::Rectangle r((q % 2) * 8, (q / 2) * 8, 8, 8);
        b->fillRect(&r, colours[q]);
    }
    return b;
}

// Sprites in tile mode with one 200 x 200 camera that every sprite draws to.
class FinSprites : public testing::Test {
protected:
    void SetUp() override {
        FinG::bitmap->reset();
        camera = runtime::make<FinCamera>(0, 0, 200, 200, 1);
        cameras = runtime::make<CameraList>();
        cameras->items.push_back(camera);
    }
    void TearDown() override {
        camera->destroy();
        FinG::bitmap->reset();
    }
    Ref<FinSprite> sprite(double x = 0, double y = 0) {
        auto s = runtime::make<FinSprite>(x, y);
        s->set_cameras(cameras);
        return s;
    }
    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
    Ref<FinCamera> camera;
    Ref<CameraList> cameras;
};

TEST_F(FinSprites, NewSpriteAndFrameSizes) {
    Ref<FinSprite> s = sprite();
    EXPECT_EQ(s->width, 0);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_EQ(s->color, 0xFFFFFFu);
    EXPECT_FALSE(s->useColorTransform);
    EXPECT_TRUE(s->dirty);
    EXPECT_FALSE(s->useFramePixels);

    Ref<FinGraphic> g = FinGraphic::fromRectangle(64, 16, 0xFFFFFFFFu);
    struct Case {
        bool animated;
        int32_t fw, fh;
        int32_t frames, frameWidth, frameHeight;
    };
    for (Case c : {Case{true, 0, 0, 4, 16, 16}, {false, 0, 0, 1, 64, 16}, {true, 32, 0, 2, 32, 16}}) {
        SCOPED_TRACE(testing::Message() << c.animated << " " << c.fw);
        s->loadGraphic(Value(g), c.animated, c.fw, c.fh);
        EXPECT_EQ(s->get_numFrames(), c.frames);
        EXPECT_EQ(s->frameWidth, c.frameWidth);
        EXPECT_EQ(s->frameHeight, c.frameHeight);
        EXPECT_EQ(s->width, c.frameWidth);
        EXPECT_EQ(s->origin->x, c.frameWidth / 2.0);
        EXPECT_EQ(s->origin->y, 8);
    }
    // One use is held, whichever way the graphic came, and given back with the frames.
    EXPECT_EQ(g->useCount, 1);
    s->set_frames(nullptr);
    EXPECT_EQ(g->useCount, 0);
    EXPECT_FALSE(s->graphic);
    EXPECT_FALSE(s->frame);

    s->makeGraphic(10, 20);
    Ref<FinGraphic> first = s->graphic;
    sprite()->makeGraphic(10, 20);
    EXPECT_EQ(s->graphic.get(), first.get());
    EXPECT_EQ(s->get_pixels()->getPixel32(5, 5), 0xFFFFFFFFu);
}

TEST_F(FinSprites, RotatedSheets) {
    Ref<FinGraphic> strip = FinGraphic::fromRectangle(64, 16, 0xFFFF0000u, false, std::string("strip"));
    Ref<FinSprite> s = sprite();
    s->loadRotatedGraphic(Value(strip), 16, 5);
    EXPECT_EQ(s->bakedRotationAngle, 22.5);
    EXPECT_NE(FinG::bitmap->get("strip:1:16:false"), nullptr);
    EXPECT_EQ(s->graphic.get(), FinG::bitmap->get("strip:1:16:false"));
    EXPECT_EQ(s->get_numFrames(), 16);
    // The pre-rotated animation picks the copy for the angle.
    s->set_angle(190);
    EXPECT_EQ(s->animation->frameIndex, 8);

    // No rotations would mean a step of 360 / 0 degrees: one copy is made instead.
    Ref<FinSprite> none = sprite();
    none->loadRotatedGraphic(Value(strip), 0);
    EXPECT_EQ(none->bakedRotationAngle, 360);
    EXPECT_NE(FinG::bitmap->get("strip:1:false"), nullptr);
    none->set_angle(123);
    EXPECT_EQ(none->animation->frameIndex, 0);

    // A brush too long to turn within the bitmap limit leaves the sprite as it was.
    Ref<FinGraphic> pole = FinGraphic::fromRectangle(9000, 2, 0xFF0000FFu, false, std::string("pole"));
    Ref<FinSprite> unturned = sprite();
    unturned->makeGraphic(10, 20);
    const Ref<FinGraphic> kept = unturned->graphic;
    unturned->loadRotatedGraphic(Value(pole), 16);
    EXPECT_EQ(unturned->graphic.get(), kept.get());
    EXPECT_EQ(FinG::bitmap->get("pole:16:false"), nullptr);

    Ref<FinGraphic> brush = FinGraphic::fromRectangle(10, 20, 0xFF00FF00u);
    Ref<FinSprite> padded = sprite();
    padded->loadRotatedGraphic(Value(brush), 16, -1, false, true);
    EXPECT_EQ(padded->frameWidth, 30);
    EXPECT_EQ(padded->frameHeight, 30);
    EXPECT_EQ(padded->width, 10);
    EXPECT_EQ(padded->height, 20);
    EXPECT_EQ(padded->offset->x, 10);
    EXPECT_EQ(padded->offset->y, 5);
}

TEST_F(FinSprites, HitboxOffsetsAndClip) {
    Ref<FinSprite> s = sprite();
    s->makeGraphic(16, 16);
    s->scale->set(2, -0.5);
    s->updateHitbox();
    EXPECT_EQ(s->width, 32);
    EXPECT_EQ(s->height, 8);
    EXPECT_EQ(s->offset->x, -8);
    EXPECT_EQ(s->offset->y, 4);
    EXPECT_EQ(s->origin->x, 8);

    s->setSize(10, 10);
    s->centerOffsets(true);
    EXPECT_EQ(s->offset->x, 3);
    EXPECT_EQ(s->x, 3);
    EXPECT_EQ(s->y, 3);

    Ref<FinRect> clip = FinRect::fromPool(0.4, 1.5, 9.5, 2.49);
    s->set_clipRect(clip);
    EXPECT_EQ(s->clipRect.get(), clip.get());
    EXPECT_EQ(four(*clip), (Four{0, 2, 10, 2}));
    EXPECT_EQ(s->_frame->frame->height, 2);
}

TEST_F(FinSprites, ColourAlphaAndPixelsMend) {
    Ref<FinSprite> s = sprite();
    s->makeGraphic(4, 4);
    EXPECT_EQ(s->set_alpha(-3), 0);
    EXPECT_EQ(s->set_alpha(7), 1);
    s->set_color(0xFF0000);
    s->set_alpha(0.5);
    const auto& ct = *s->colorTransform;
    EXPECT_EQ((Four{ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier}), (Four{1, 0, 0, 0.5}));
    EXPECT_TRUE(s->useColorTransform);
    s->dirty = false;
    s->set_alpha(0.5);
    EXPECT_FALSE(s->dirty);
    s->set_color(0xFFFFFF);
    s->set_alpha(1);
    EXPECT_FALSE(s->useColorTransform);
    s->set_color(0xFFFFFFFF);
    EXPECT_TRUE(s->useColorTransform);

    // A bitmap that gives no graphic leaves the sprite as it was.
    Ref<FinGraphic> before = s->graphic;
    s->set_pixels(nullptr);
    EXPECT_EQ(s->graphic.get(), before.get());
    EXPECT_EQ(s->frameWidth, 4);
    auto other = runtime::make<BitmapData>(6, 3, true, 0xFF123456u);
    s->set_pixels(other);
    EXPECT_EQ(s->get_pixels(), other.get());
    EXPECT_EQ(s->frameWidth, 6);
    EXPECT_EQ(before->useCount, 0);
}

TEST_F(FinSprites, DrawingMatrixAndScreenBounds) {
    Ref<FinSprite> s = sprite(100, 50);
    s->loadGraphic(Value(quadrants()));
    s->scale->set(2, 2);
    s->set_angle(90);
    s->drawComplex(*camera);
    const auto& m = *s->_matrix;
    EXPECT_NEAR(m.a * 8 + m.c * 8 + m.tx, 108, 1e-9);
    EXPECT_NEAR(m.b * 8 + m.d * 8 + m.ty, 58, 1e-9);
    EXPECT_NEAR(m.a * 9 + m.c * 8 + m.tx, 108, 1e-9);
    EXPECT_NEAR(m.b * 9 + m.d * 8 + m.ty, 60, 1e-9);
    EXPECT_FALSE(s->_angleChanged);

    Ref<FinSprite> b = sprite(10, 20);
    b->loadGraphic(Value(quadrants()));
    b->scale->set(2, 2);
    camera->scroll->set(3.7, 0);
    Ref<FinRect> r = b->getScreenBounds();
    EXPECT_EQ(four(*r), (Four{-1, 12, 32, 32}));
    r->put();

    // A right edge exactly on the left margin is off screen.
    camera->scroll->set(0, 0);
    Ref<FinSprite> edge = sprite(-16, 0);
    edge->loadGraphic(Value(quadrants()));
    EXPECT_FALSE(edge->isOnScreen(camera.get()));
    edge->set_x(-15);
    EXPECT_TRUE(edge->isOnScreen(camera.get()));
}

TEST_F(FinSprites, ScreenBoundsTurnWithEveryAngle) {
    Ref<FinSprite> s = sprite(30, 40);
    s->loadGraphic(Value(quadrants()));
    s->scale->set(2, 1.5);
    s->origin->set(3, 5);
    // Each angle against the rectangle's own turn of the unturned bounds, exactly: an angle seen
    // before, a new one, no turn, and angles that wrap to one seen before.
    for (double degrees : {30.0, 30.0, -45.0, 30.0, 0.0, 400.0, 40.0, 90.0, -270.0, 1e-300, -0.0, 725.5}) {
        SCOPED_TRACE(degrees);
        s->set_angle(0);
        Ref<FinRect> flat = s->getScreenBounds(nullptr, camera.get());
        Ref<FinPoint> pivot = FinPoint::fromPool(s->origin->x * s->scale->x, s->origin->y * s->scale->y);
        Ref<FinRect> expected = flat->getRotatedBounds(degrees, pivot);
        s->set_angle(degrees);
        Ref<FinRect> turned = s->getScreenBounds(nullptr, camera.get());
        EXPECT_EQ(four(*turned), four(*expected));
        for (const Ref<FinRect>& r : {flat, expected, turned}) r->put();
        pivot->put();
    }
}

TEST_F(FinSprites, PixelQueries) {
    auto bitmap = runtime::make<BitmapData>(4, 4, true, 0x80FFFFFFu);
    heron::geom::Rectangle corner(0, 0, 1, 1);
    bitmap->fillRect(&corner, 0xFF112233u);
    Ref<FinSprite> s = sprite(10, 10);
    s->loadGraphic(Value(bitmap));
    Ref<FinPoint> p = FinPoint::fromPool(10, 10);
    EXPECT_EQ(s->getPixelAt(*p, camera.get()), 0xFF112233u);
    p->set(14, 14);
    EXPECT_EQ(s->getPixelAt(*p, camera.get()), 0u);
    p->set(15, 14);
    EXPECT_FALSE(s->getPixelAt(*p, camera.get()));

    p->set(12, 12);
    EXPECT_FALSE(s->pixelsOverlapPoint(*p, 0xFF, camera.get()));
    EXPECT_TRUE(s->pixelsOverlapPoint(*p, 0x80, camera.get()));
    s->set_alpha(0.5);
    EXPECT_FALSE(s->pixelsOverlapPoint(*p, 0x80, camera.get()));
    p->put();
}

// The sprite's operations reached by name answer as the C++ calls do, with the conversions of a
// call by name; a camera left out is the default one, a missing point or drawing camera an error.
TEST_F(FinSprites, OperationsByName) {
    auto bitmap = runtime::make<BitmapData>(4, 4, true, 0x80FFFFFFu);
    heron::geom::Rectangle corner(0, 0, 1, 1);
    bitmap->fillRect(&corner, 0xFF112233u);
    Ref<FinSprite> s = sprite(10, 10);
    s->loadGraphic(Value(bitmap));
    const runtime::ClassInfo& info = *s->getClass();
    const auto call = [&](const char* name, std::vector<Value> args) { return info.method(*s, name).call(args); };
    const Value cam(camera);
    const auto at = [](double x, double y) { return Value(FinPoint::fromPool(x, y)); };

    EXPECT_EQ(call("getPixelAt", {at(10, 10), cam}), Value(static_cast<int32_t>(0xFF112233u)));
    EXPECT_TRUE(call("getPixelAt", {at(15, 14), cam}).isNull());
    struct Threshold {
        Value threshold;
        bool overlaps;
    };
    for (const Threshold& t :
         {Threshold{Value(), false}, {Value(0x80), true}, {Value(128.9), true}, {Value(129), false}}) {
        SCOPED_TRACE(t.threshold.toString());
        EXPECT_EQ(call("pixelsOverlapPoint", {at(12, 12), t.threshold, cam}).toBool(), t.overlaps);
    }
    const Value world = call("transformWorldToPixels", {at(12, 13), cam});
    EXPECT_NEAR(world.as<FinPoint>()->x, 2, 1e-12);
    EXPECT_NEAR(world.as<FinPoint>()->y, 3, 1e-12);
    const Value result = at(0, 0);
    EXPECT_EQ(call("transformScreenToPixels", {at(11, 12), cam, result}), result);
    EXPECT_NEAR(result.as<FinPoint>()->x, 1, 1e-12);
    EXPECT_NEAR(result.as<FinPoint>()->y, 2, 1e-12);
    EXPECT_EQ(four(*call("getScreenBounds", {Value(), cam}).as<FinRect>()), (Four{10, 10, 4, 4}));
    EXPECT_TRUE(call("isOnScreen", {cam}).toBool());
    EXPECT_FALSE(call("isSimpleRender", {cam}).toBool());
    call("drawComplex", {cam});
    EXPECT_EQ(s->_matrix->tx, 10);
    for (const char* needsCamera : {"drawSimple", "drawComplex"}) {
        SCOPED_TRACE(needsCamera);
        EXPECT_THROW(call(needsCamera, {}), runtime::Exception);
    }
    EXPECT_THROW(call("getPixelAt", {}), runtime::Exception);

    // Every operation of the sprite can be fetched by name.
    const char* const operations[] = {
        "loadGraphic", "loadRotatedGraphic", "makeGraphic", "graphicLoaded", "get_pixels", "set_pixels",
        "set_graphic", "set_frames", "set_frame", "get_numFrames", "resetHelpers", "updateHitbox", "centerOffsets",
        "set_clipRect", "set_angle", "checkEmptyFrame", "update", "updateAnimation", "initVars", "destroy", "draw",
        "isOnScreen", "getScreenBounds", "isSimpleRender", "isSimpleRenderBlit", "drawSimple", "drawComplex",
        "drawFrame", "calcFrame", "updateFramePixels", "set_useFramePixels", "set_alpha", "set_color", "set_blend",
        "updateColorTransform", "getPixelAt", "pixelsOverlapPoint", "transformWorldToPixels",
        "transformScreenToPixels",
    };
    for (const char* name : operations) {
        EXPECT_NE(info.findMethod(name), nullptr) << name;
    }
}

// The loaders called by name take every argument of the C++ call, the cache key last.
TEST_F(FinSprites, LoadersByNameTakeTheKey) {
    const runtime::ClassInfo& info = *runtime::ClassInfo::forName("finch.FinSprite");
    struct Case {
        const char* name;
        std::vector<Value> args;
        const char* cachedAs;
    };
    const Case cases[] = {
        {"loadGraphic", {Value(quadrants()), Value(true), Value(8), Value(8), Value(false), Value("sheet")}, "sheet"},
        {"loadRotatedGraphic",
         {Value(quadrants()), Value(4), Value(-1), Value(false), Value(false), Value("brush")},
         "brush:4:false"},
        {"makeGraphic",
         {Value(3), Value(5), Value(static_cast<int32_t>(0xFF00FF00u)), Value(false), Value("block")},
         "block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<FinSprite> s = sprite();
        info.method(*s, c.name).call(c.args);
        ASSERT_TRUE(s->graphic);
        EXPECT_EQ(s->graphic->key, c.cachedAs);
        EXPECT_EQ(FinG::bitmap->get(c.cachedAs), s->graphic.get());
    }
}

TEST_F(FinSprites, BatchingThroughSprites) {
    Ref<FinGraphic> a = FinGraphic::fromRectangle(8, 8, 0xFFFF0000u);
    Ref<FinGraphic> other = FinGraphic::fromRectangle(8, 8, 0xFF00FF00u);
    auto items = [&] {
        std::vector<int32_t> quads;
        for (Ref<FinDrawBaseItem> i = camera->_headOfDrawStack; i; i = i->next) {
            auto* q = dynamic_cast<FinDrawQuadsItem*>(i.get());
            quads.push_back(q ? static_cast<int32_t>(q->rects->__array.size() / 4) : -1);
        }
        camera->clearDrawStack();
        return quads;
    };
    Ref<FinSprite> s1 = sprite(10, 10);
    Ref<FinSprite> s2 = sprite(30, 10);
    Ref<FinSprite> s3 = sprite(50, 10);
    s1->loadGraphic(Value(a));
    s2->loadGraphic(Value(a));
    s3->loadGraphic(Value(a));
    s1->draw();
    s2->draw();
    EXPECT_EQ(items(), (std::vector<int32_t>{2}));

    Ref<FinSprite> between = sprite(20, 30);
    between->loadGraphic(Value(other));
    s1->draw();
    between->draw();
    s2->draw();
    EXPECT_EQ(items(), (std::vector<int32_t>{1, 1, 1}));

    s2->set_color(0xFF0000);
    s1->draw();
    s2->draw();
    s3->draw();
    EXPECT_EQ(items(), (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(FinSprites, DrawCircleIntoPixels) {
    Ref<FinSprite> s = sprite();
    s->makeGraphic(40, 30, 0xFF000000u, true);
    s->dirty = false;
    finch::util::FinSpriteUtil::drawCircle(*s);
    EXPECT_TRUE(s->dirty);
    BitmapData& px = *s->get_pixels();
    EXPECT_EQ(px.getPixel32(20, 15), 0xFFFFFFFFu);
    EXPECT_EQ(px.getPixel32(20, 2), 0xFFFFFFFFu);
    EXPECT_EQ(px.getPixel32(2, 2), 0xFF000000u);
    EXPECT_EQ(px.getPixel32(38, 15), 0xFF000000u);

    auto line = runtime::make<runtime::DynamicObject>();
    finch::util::FinSpriteUtil::drawCircle(*s, 10, -1, 0.5, 0, line.get());
    EXPECT_EQ(line->get("thickness").toFloat(), 1);
    EXPECT_EQ(line->get("miterLimit").toFloat(), 3);
    EXPECT_FALSE(line->get("pixelHinting").toBool());
    EXPECT_TRUE(line->has("pixelHinting"));
}

TEST_F(FinSprites, DrawCircleIntoASpriteWithoutPixelsLeavesItAsItIs) {
    Ref<FinSprite> s = sprite();
    s->dirty = false;
    auto line = runtime::make<runtime::DynamicObject>();
    EXPECT_EQ(finch::util::FinSpriteUtil::drawCircle(*s, -1, -1, 5, 0xFFFFFFFFu, line.get()), s.get());
    EXPECT_EQ(finch::util::FinSpriteUtil::updateSpriteGraphic(*s), s.get());
    EXPECT_FALSE(s->dirty);
    EXPECT_EQ(s->get_pixels(), nullptr);
    EXPECT_FALSE(line->has("thickness"));
}

// What the camera's canvas shows, read back from the GL context.
class FinSpritesGL : public testsupport::GLDrawFixture {
protected:
    void SetUp() override {
        GLDrawFixture::SetUp();
        FinG::bitmap->reset();
        camera = runtime::make<FinCamera>(0, 0, kSize, kSize, 1);
        cameras = runtime::make<CameraList>();
        cameras->items.push_back(camera);
    }
    void TearDown() override {
        camera->destroy();
        FinG::bitmap->reset();
        GLDrawFixture::TearDown();
    }
    Ref<FinSprite> sprite(double x, double y, const Ref<BitmapData>& pixels) {
        auto s = runtime::make<FinSprite>(x, y);
        s->set_cameras(cameras);
        s->loadGraphic(Value(pixels));
        return s;
    }
    void show(std::initializer_list<FinSprite*> sprites) {
        camera->clearDrawStack();
        for (FinSprite* s : sprites) s->draw();
        // The camera's items into a canvas of our own: what the sprites hand over, on its own.
        auto canvas = runtime::make<heron::display::Sprite>();
        for (Ref<FinDrawBaseItem> i = camera->_headOfDrawStack; i; i = i->next) i->render(canvas->get_graphics(), false);
        draw(*canvas);
    }
    std::array<int, 3> rgb(int x, int y) {
        const auto p = pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    ScopedAssign<bool> tile_{FinG::renderTile, true};
    ScopedAssign<bool> blit_{FinG::renderBlit, false};
    Ref<FinCamera> camera;
    Ref<CameraList> cameras;
};

using RGB = std::array<int, 3>;
constexpr RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST_F(FinSpritesGL, TurnedScaledSpriteLandsWhereTheMatrixSays) {
    Ref<FinSprite> s = sprite(100, 50, quadrants());
    s->scale->set(2, 2);
    s->set_angle(90);
    // The origin lands on (108, 58) in the world; the scroll brings it to (32, 32).
    camera->scroll->set(76, 26);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        show({s.get()});
        // A quarter turn clockwise: the top-left quadrant ends top right, and so on.
        EXPECT_EQ(rgb(40, 24), kRed);
        EXPECT_EQ(rgb(40, 40), kGreen);
        EXPECT_EQ(rgb(24, 24), kBlue);
        EXPECT_EQ(rgb(24, 40), kWhite);
        EXPECT_EQ(rgb(50, 32), (RGB{0, 0, 0}));
    }
}

TEST_F(FinSpritesGL, TintAlphaAndFlips) {
    Ref<FinSprite> white = sprite(8, 8, runtime::make<BitmapData>(16, 16, true, 0xFFFFFFFFu));
    white->set_color(0xFF0000);
    white->set_alpha(0.5);
    show({white.get()});
    const RGB p = rgb(16, 16);
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);

    Ref<FinSprite> s = sprite(8, 8, quadrants());
    s->flipX = true;
    show({s.get()});
    EXPECT_EQ(rgb(12, 12), kGreen);
    EXPECT_EQ(rgb(20, 12), kRed);
    EXPECT_EQ(rgb(12, 20), kWhite);

}

// The game's draw in either render mode, through the default camera of a kSize × kSize game with
// a black background: tile mode read back from the GL context, blit mode from the camera's buffer.
class SpriteModes : public testsupport::GLDrawFixture {
protected:
    void SetUp() override {
        GLDrawFixture::SetUp();
        FinG::bitmap->reset();
    }
    void TearDown() override {
        FinG::bitmap->reset();
        GLDrawFixture::TearDown();
    }
    // The default camera of the mode now set.
    static void startCamera() {
        FinG::cameras->reset();
        FinG::camera->bgColor = static_cast<int32_t>(0xFF000000u);
    }
    // One frame: clearing, the sprites' draws, the draw stacks rendered, the effects; in tile mode
    // the camera's display objects then go to the screen.
    void drawFrame(const std::vector<Ref<FinSprite>>& sprites) {
        FinG::cameras->lock();
        for (const Ref<FinSprite>& s : sprites) s->draw();
        FinG::cameras->render();
        FinG::cameras->unlock();
        if (FinG::renderTile) draw(*FinG::camera->heronSprite);
    }
    RGB shown(int x, int y) {
        if (FinG::renderTile) {
            const auto p = pixel(x, y);
            return {p[0], p[1], p[2]};
        }
        const uint32_t c = FinG::camera->buffer->getPixel32(x, y);
        return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
    }
    std::vector<RGB> screen() {
        std::vector<RGB> all;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) all.push_back(shown(x, y));
        return all;
    }
    testsupport::CameraGlobals globals{kSize, kSize, true};
};

// A frame whose flag says it is stored mirrored shows mirrored, as the sprite's own flip does,
// and the two flips undo each other; on both draw paths of both modes, and in tile mode also from
// the sprite's own painted pixels, which carry the flips already.
TEST_F(SpriteModes, AFrameStoredFlippedMirrorsLikeFlipX) {
    struct Case {
        const char* name;
        bool flipX, flipY, storedX, storedY;
        bool mirrorX, mirrorY;
    };
    const Case cases[] = {
        {"as stored", false, false, false, false, false, false},
        {"flipX", true, false, false, false, true, false},
        {"stored flipped", false, false, true, false, true, false},
        {"flipX of a frame stored flipped", true, false, true, false, false, false},
        {"flipX of a frame stored flipped vertically", true, false, false, true, true, true},
        {"flipY of a frame stored flipped both ways", false, true, true, true, true, false},
    };
    // Tile mode, tile mode drawing from the sprite's own painted pixels, blit mode.
    for (const int way : {0, 1, 2}) {
        const bool tile = way != 2;
        testsupport::CameraGlobals mode{kSize, kSize, tile};
        startCamera();
        for (const Case& c : cases) {
            for (const double scale : {1.0, 2.0}) {
                SCOPED_TRACE(testing::Message() << (tile ? "tile " : "blit ") << (way == 1 ? "frame pixels " : "")
                                                << c.name << ", scale " << scale);
                auto s = runtime::make<FinSprite>(8, 8);
                // Its own pixels: the last user of a graphic disposes of them.
                s->loadGraphic(Value(quadrants()));
                Ref<finch::graphics::frames::FinFrame> stored = s->frame->copyTo();
                stored->flipX = c.storedX;
                stored->flipY = c.storedY;
                s->set_frame(stored);
                s->flipX = c.flipX;
                s->flipY = c.flipY;
                s->scale->set(scale, scale);
                if (way == 1) s->set_useFramePixels(true);
                drawFrame({s});
                // The sprite turns about its centre (16, 16); one sample inside each quadrant.
                const int q = static_cast<int>(4 * scale);
                const RGB left = c.mirrorY ? kBlue : kRed, right = c.mirrorY ? kWhite : kGreen;
                const RGB lowLeft = c.mirrorY ? kRed : kBlue, lowRight = c.mirrorY ? kGreen : kWhite;
                EXPECT_EQ(shown(16 - q, 16 - q), c.mirrorX ? right : left);
                EXPECT_EQ(shown(16 + q, 16 - q), c.mirrorX ? left : right);
                EXPECT_EQ(shown(16 - q, 16 + q), c.mirrorX ? lowRight : lowLeft);
                EXPECT_EQ(shown(16 + q, 16 + q), c.mirrorX ? lowLeft : lowRight);
                s->destroy();
            }
        }
    }
}

// One scene of sprites, scaled, turned, tinted and translucent (one over another), drawn in tile
// mode on GL and in blit mode into the buffer: away from the edges, where the two rasterisers may
// round a pixel differently, the pictures agree within 2 per channel.
TEST_F(SpriteModes, TileAndBlitCamerasAgreeAwayFromEdges) {
    const Ref<BitmapData> sheet = quadrants();
    const Ref<BitmapData> white = runtime::make<BitmapData>(16, 16, true, 0xFFFFFFFFu);
    const auto scene = [&] {
        std::vector<Ref<FinSprite>> sprites;
        const auto add = [&](double x, double y, const Ref<BitmapData>& pixels) {
            auto s = runtime::make<FinSprite>(x, y);
            s->loadGraphic(Value(pixels));
            sprites.push_back(s);
            return s.get();
        };
        add(6, 6, sheet)->scale->set(1.5, 1.5);
        add(40, 2, sheet)->set_angle(90);
        add(36, 36, sheet)->set_angle(30);
        FinSprite* tinted = add(12, 18, white);
        tinted->set_color(0x40C0FF);
        tinted->set_alpha(0.6);
        FinSprite* all = add(6, 42, sheet);
        all->scale->set(1.25, 0.75);
        all->set_angle(-90);
        all->flipX = true;
        all->set_color(0xFFFF80);
        all->set_alpha(0.8);
        return sprites;
    };
    std::vector<RGB> pictures[2];
    for (const bool tile : {true, false}) {
        testsupport::CameraGlobals mode{kSize, kSize, tile};
        startCamera();
        const std::vector<Ref<FinSprite>> sprites = scene();
        drawFrame(sprites);
        drawFrame(sprites);
        pictures[tile ? 0 : 1] = screen();
    }
    const std::vector<RGB>& gl = pictures[0];
    const std::vector<RGB>& blit = pictures[1];
    const auto at = [](const std::vector<RGB>& p, int x, int y) { return p[static_cast<size_t>(y * kSize + x)]; };
    const auto near = [](const RGB& a, const RGB& b) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a[static_cast<size_t>(c)] - b[static_cast<size_t>(c)]) > 2) return false;
        }
        return true;
    };
    int compared = 0;
    int coloured = 0;
    for (int y = 2; y < kSize - 2; ++y) {
        for (int x = 2; x < kSize - 2; ++x) {
            // Away from edges: the GL picture is even over the pixel's 5 × 5 neighbourhood.
            bool even = true;
            for (int dy = -2; dy <= 2 && even; ++dy)
                for (int dx = -2; dx <= 2 && even; ++dx) even = near(at(gl, x + dx, y + dy), at(gl, x, y));
            if (!even) continue;
            ++compared;
            if (at(gl, x, y) != RGB{0, 0, 0}) ++coloured;
            EXPECT_TRUE(near(at(gl, x, y), at(blit, x, y)))
                << "at (" << x << ", " << y << "): GL " << at(gl, x, y)[0] << " " << at(gl, x, y)[1] << " "
                << at(gl, x, y)[2] << ", blit " << at(blit, x, y)[0] << " " << at(blit, x, y)[1] << " "
                << at(blit, x, y)[2];
        }
    }
    EXPECT_GT(coloured, 300) << "of " << compared << " pixels compared";
}

}  // namespace

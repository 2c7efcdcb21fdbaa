// The two renderers drawing the same display list: the hardware renderer on a real GL ES context
// read back from the back buffer, the software renderer into bitmap data.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../support/GLContextFixture.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/IBitmapDrawable.h"
#include "heron/display/Loader.h"
#include "heron/display/MovieClip.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shape.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/display3D/textures/TextureBase.h"
#include "heron/errors/ArgumentError.h"
#include "heron/events/RenderEvent.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Rectangle.h"
#include "heron/geom/Transform.h"
#include "heron/media/Video.h"
#include "heron/text/TextField.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"
#include "wren/graphics/cairo/Cairo.h"

using heron::display::Bitmap;
using heron::display::BitmapData;
using heron::display::CairoRenderer;
using heron::display::OpenGLRenderer;
using heron::display::Shape;
using heron::display::Sprite;
using heron::display::Stage;
using heron::geom::ColorTransform;
using heron::geom::Rectangle;
using runtime::make;
using Pixel = std::array<int32_t, 4>;

namespace {

runtime::Ref<Bitmap> solidBitmap(int32_t w, int32_t h, uint32_t argb, double x, double y) {
    auto bitmap = make<Bitmap>(make<BitmapData>(w, h, true, argb));
    bitmap->set_x(x);
    bitmap->set_y(y);
    return bitmap;
}

runtime::Ref<Shape> rectShape(double x, double y, double w, double h, int32_t rgb) {
    auto shape = make<Shape>();
    shape->get_graphics().beginFill(rgb);
    shape->get_graphics().drawRect(x, y, w, h);
    return shape;
}

}  // namespace

class Renderers : public testsupport::GLContextFixture {
protected:
    void SetUp() override {
        GLContextFixture::SetUp();
        stage = make<Stage>();
    }
    void TearDown() override {
        stage = nullptr;
        GLContextFixture::TearDown();
    }

    // A bitmap, a masked sprite, a scroll-rect child, a rotated child and a colour-transformed child.
    void buildScene() {
        stage->addChild(solidBitmap(12, 12, 0xFFFF0000, 2, 2).get());

        auto masked = make<Sprite>();
        masked->get_graphics().beginFill(0x0000FF);
        masked->get_graphics().drawRect(0, 0, 20, 20);
        masked->set_x(20);
        masked->set_y(2);
        auto mask = rectShape(25, 7, 8, 8, 0xFFFFFF);
        stage->addChild(masked.get());
        stage->addChild(mask.get());
        masked->set_mask(mask.get());

        auto scrolled = make<Sprite>();
        scrolled->addChild(rectShape(0, 0, 30, 30, 0x00FF00).get());
        scrolled->addChild(rectShape(10, 10, 5, 5, 0xFF00FF).get());
        scrolled->set_x(44);
        scrolled->set_y(2);
        Rectangle window(8, 8, 12, 12);
        scrolled->set_scrollRect(&window);
        stage->addChild(scrolled.get());

        auto rotated = solidBitmap(16, 16, 0xFFFFFF00, 16, 30);
        rotated->set_rotation(45);
        stage->addChild(rotated.get());

        auto tinted = solidBitmap(14, 14, 0xFFFFFFFF, 40, 40);
        ColorTransform tint(0.5, 0, 1, 1, 0, 64, 0, 0);
        tinted->get_transform()->set_colorTransform(&tint);
        stage->addChild(tinted.get());
        stage->__update(false, true);
    }

    std::array<Pixel, kSize * kSize> renderGL() {
        auto renderer = make<OpenGLRenderer>(context);
        renderer->__resize(kSize, kSize);
        context->present();
        renderer->__render(stage.get());
        std::array<Pixel, kSize * kSize> out{};
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) out[static_cast<size_t>(y * kSize + x)] = pixel(x, y);
        return out;
    }

    // Premultiplied RGBA, as the back buffer holds it.
    std::array<Pixel, kSize * kSize> renderCairo() {
        auto target = make<BitmapData>(kSize, kSize, true, 0u);
        auto renderer = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
        renderer->__render(stage.get());
        wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
        std::array<Pixel, kSize * kSize> out{};
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                const uint32_t c = target->getPixel32(x, y);
                const int32_t a = static_cast<int32_t>(c >> 24);
                auto pre = [a](uint32_t v) { return static_cast<int32_t>(std::lround((v & 0xFF) * a / 255.0)); };
                out[static_cast<size_t>(y * kSize + x)] = {pre(c >> 16), pre(c >> 8), pre(c), a};
            }
        return out;
    }

    runtime::Ref<Stage> stage;
};

// The window's back buffer has no alpha channel, so colour channels are compared: the software
// picture is premultiplied over transparent black, which is the GL picture over its black clear.
// Tolerance: interiors match within 3 levels per channel; only the antialiased edge of the
// rotated bitmap (cairo smooths its edge, the GPU samples it) may differ more, and such pixels
// stay under 2% of the picture.
TEST_F(Renderers, TheHardwareRendererMatchesTheSoftwareRenderer) {
    buildScene();
    const auto gl = renderGL();
    const auto sw = renderCairo();
    int32_t far = 0;
    for (size_t i = 0; i < gl.size(); ++i) {
        int32_t worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(gl[i][c] - sw[i][c]));
        if (worst > 3) ++far;
    }
    EXPECT_LT(far, kSize * kSize * 2 / 100) << far << " pixels differ";

    const struct {
        int32_t x, y;
        Pixel expected;
        const char* what;
    } probes[] = {
        {6, 6, {255, 0, 0, 255}, "bitmap"},
        {29, 11, {0, 0, 255, 255}, "inside the mask"},
        {22, 4, {0, 0, 0, 0}, "masked out"},
        {45, 3, {0, 255, 0, 255}, "scroll window"},
        {50, 8, {255, 0, 255, 255}, "scrolled content"},
        {60, 4, {0, 0, 0, 0}, "outside the scroll window"},
        {16, 40, {255, 255, 0, 255}, "rotated"},
        {47, 47, {128, 64, 255, 255}, "colour transform"},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        const auto& g = gl[static_cast<size_t>(p.y * kSize + p.x)];
        const auto& s = sw[static_cast<size_t>(p.y * kSize + p.x)];
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(g[c], p.expected[c], 1) << "gl channel " << c;
            EXPECT_NEAR(s[c], p.expected[c], 1) << "cairo channel " << c;
        }
        EXPECT_EQ(s[3], p.expected[3]);
    }
}

// Numbers a caller by name can give (NaN, the infinities, far past the int range) in the stage's
// own transform and in a drawing's rectangle reach the renderers' pixel arithmetic (a mask's
// scissor, a recording's raster size) only as ints held to a pixel coordinate: a frame of each
// renderer draws without an overflow.
TEST_F(Renderers, HostileNumbersByNameDrawThroughBothRenderers) {
    const double hostile[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 2147483648.0, -2147483649.0};
    for (const double v : hostile) {
        SCOPED_TRACE(v);
        stage = make<Stage>();
        buildScene();
        auto drawn = make<Shape>();
        drawn->get_graphics().beginFill(0xFFFFFF);
        drawn->get_graphics().drawRect(1, 1, v, 4);
        stage->addChild(drawn.get());
        const runtime::Value transform = stage->getClass()->getField(*stage, "__transform");
        const runtime::Value by[] = {runtime::Value(v), runtime::Value()};
        transform.asObject()->getClass()->findMethod("translate")->call(*transform.asObject(), by);
        stage->__update(false, true);
        (void)renderGL();
        (void)renderCairo();
    }
}

TEST_F(Renderers, AnUnchangedFrameUploadsNoTextureAndLinksNoProgram) {
    buildScene();
    auto renderer = make<OpenGLRenderer>(context);
    renderer->__resize(kSize, kSize);
    renderer->__render(stage.get());
    EXPECT_GT(uploads, 0);
    EXPECT_GT(links, 0);
    uploads = links = 0;
    for (int frame = 0; frame < 2; ++frame) {
        context->present();
        stage->__update(false, true);
        renderer->__render(stage.get());
    }
    EXPECT_EQ(uploads, 0);
    EXPECT_EQ(links, 0);
    // A change to one recording the GPU cannot draw uploads exactly that recording's raster again.
    auto changed = make<Shape>();
    changed->get_graphics().lineStyle(2.0, 0x123456);
    changed->get_graphics().lineTo(4, 4);
    stage->addChild(changed.get());
    stage->__update(false, true);
    context->present();
    renderer->__render(stage.get());
    EXPECT_EQ(uploads, 1);
}

// Bitmap data drawn once and then disposed, or simply let go, gives its texture back to GL by a
// later frame: a game that makes a picture per level would otherwise grow by each level's pictures.
// Another bitmap drawn in between takes the texture unit over, as in any frame of a game.
TEST_F(Renderers, TexturesOfDisposedOrDroppedBitmapDataAreDeletedByALaterFrame) {
    for (const bool dispose : {true, false}) {
        SCOPED_TRACE(dispose ? "disposed" : "dropped");
        auto shown = make<BitmapData>(8, 8, true, 0xFFFF0000);
        auto bitmap = make<Bitmap>(shown);
        stage->addChild(bitmap.get());
        stage->__update(false, true);
        auto renderer = make<OpenGLRenderer>(context);
        renderer->__resize(kSize, kSize);
        context->present();
        renderer->__render(stage.get());
        ASSERT_TRUE(shown->__texture);
        const auto name = static_cast<heron::display3D::textures::TextureBase*>(shown->__texture.get())->textureID_;
        ASSERT_TRUE(name && name->id != 0);

        stage->removeChild(bitmap.get());
        bitmap = nullptr;
        if (dispose) shown->dispose();
        shown = nullptr;
        auto next = solidBitmap(8, 8, 0xFF0000FF, 0, 0);
        stage->addChild(next.get());
        for (int frame = 0; frame < 2; ++frame) {
            stage->__update(false, true);
            context->present();
            renderer->__render(stage.get());
        }
        EXPECT_EQ(name->id, 0) << "the texture's GL name is deleted";
        EXPECT_EQ(pixel(4, 4), (Pixel{0, 0, 255, 255})) << "and the next picture draws";
        stage->removeChild(next.get());
    }
}

// A quad fill and a tile map whose bitmap data is disposed after they were drawn show nothing of
// it on either renderer: no old raster, and not the texture an earlier draw left bound on the GPU
// (the green bitmap is drawn first each frame). They show black, or nothing.
TEST_F(Renderers, DisposedBitmapDataDrawsNothingStale) {
    auto red = make<BitmapData>(8, 8, true, 0xFFFF0000);
    auto blue = make<BitmapData>(8, 8, true, 0xFF0000FF);
    stage->addChild(solidBitmap(8, 8, 0xFF00FF00, 0, 0).get());

    auto quads = make<Shape>();
    auto& g = quads->get_graphics();
    g.__commands->beginBitmapFill(runtime::Value(red), runtime::Value(), false, false);
    auto rect = make<heron::_Vector::FloatVector>();
    for (double v : {0.0, 0.0, 8.0, 8.0}) rect->push(v);
    g.drawQuads(rect);
    g.__visible = true;
    quads->set_x(16);
    stage->addChild(quads.get());

    auto tiles = make<heron::display::Tileset>(blue);
    Rectangle whole(0, 0, 8, 8);
    tiles->addRect(&whole);
    auto map = make<heron::display::Tilemap>(8, 8, tiles);
    map->__group->addTile_(make<heron::display::Tile>(0, 0, 0));
    map->set_x(32);
    stage->addChild(map.get());

    const auto at = [](const std::array<Pixel, kSize * kSize>& picture, int32_t x) {
        return picture[static_cast<size_t>(4 * kSize + x)];
    };
    stage->__update(false, true);
    for (const auto& picture : {renderGL(), renderCairo()}) {
        EXPECT_EQ(at(picture, 4), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(at(picture, 20), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(at(picture, 36), (Pixel{0, 0, 255, 255}));
    }

    red->dispose();
    blue->dispose();
    stage->__update(false, true);
    const char* names[] = {"gl", "cairo"};
    int k = 0;
    for (const auto& picture : {renderGL(), renderCairo()}) {
        SCOPED_TRACE(names[k++]);
        EXPECT_EQ(at(picture, 4), (Pixel{0, 255, 0, 255}));
        for (const int32_t x : {20, 36}) {
            const Pixel p = at(picture, x);
            EXPECT_EQ((Pixel{p[0], p[1], p[2], 0}), (Pixel{0, 0, 0, 0})) << "at " << x << " alpha " << p[3];
        }
    }
}

// Dark grey (64) under an opaque (200, 64, 32) bitmap in each blend mode.
TEST_F(Renderers, EveryMappedBlendModeShowsInPixels) {
    struct Case {
        int32_t mode;
        const char* name;
        Pixel cairo;
        std::optional<Pixel> gl;  // null where GL blending cannot express the mode
    };
    const Case cases[] = {
        {0, "add", {255, 128, 96, 255}, Pixel{255, 128, 96, 255}},
        {2, "darken", {64, 64, 32, 255}, Pixel{64, 64, 32, 255}},
        {3, "difference", {136, 0, 32, 255}, Pixel{0, 0, 32, 255}},  // GL: destination minus source
        {5, "hardlight", {173, 32, 16, 255}, std::nullopt},
        {8, "lighten", {200, 64, 64, 255}, Pixel{200, 64, 64, 255}},
        {9, "multiply", {50, 16, 8, 255}, Pixel{50, 16, 8, 255}},
        {11, "overlay", {100, 32, 16, 255}, std::nullopt},
        {12, "screen", {214, 112, 88, 255}, Pixel{214, 112, 88, 255}},
        {10, "normal", {200, 64, 32, 255}, Pixel{200, 64, 32, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage = make<Stage>();
        stage->addChild(solidBitmap(kSize, kSize, 0xFF404040, 0, 0).get());
        auto top = solidBitmap(8, 8, 0xFFC84020, 4, 4);
        top->__blendMode = c.mode;
        stage->addChild(top.get());
        stage->__update(false, true);
        const auto sw = renderCairo()[static_cast<size_t>(6 * kSize + 6)];
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(sw[k], c.cairo[k], 2) << "cairo channel " << k;
        if (!c.gl) continue;
        const auto gl = renderGL()[static_cast<size_t>(6 * kSize + 6)];
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(gl[k], (*c.gl)[k], 2) << "gl channel " << k;
    }
}

// The stage of a GL window gets its 3D context and hardware renderer from the installed factory
// and draws its background and display list in its frame.
TEST_F(Renderers, AStageOfAGLWindowRendersThroughTheInstalledFactory) {
    auto windowStage = make<Stage>(window.get(), 0x336699);
    windowStage->__createRenderer();
    ASSERT_TRUE(dynamic_cast<heron::display3D::Context3D*>(windowStage->context3D.get()));
    ASSERT_TRUE(dynamic_cast<OpenGLRenderer*>(windowStage->__renderer.get()));
    windowStage->addChild(solidBitmap(8, 8, 0xFFFF0000, 4, 4).get());
    windowStage->__render(window->context.get());
    EXPECT_EQ(pixel(6, 6), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel(30, 30), (Pixel{0x33, 0x66, 0x99, 255}));
    windowStage = nullptr;
}

TEST_F(Renderers, RenderEventsNameTheRendererAndCarryTheObjectsPlacement) {
    auto listened = rectShape(0, 0, 4, 4, 0xFFFFFF);
    listened->set_x(7);
    std::vector<std::string> seen;
    double matrixX = -1;
    const heron::events::EventListener listener = [&](heron::events::Event& e) {
        auto& event = static_cast<heron::events::RenderEvent&>(e);
        seen.push_back(event.type);
        matrixX = event.objectMatrix->tx;
        EXPECT_TRUE(event.renderer.lock());
    };
    listened->addEventListener("renderOpenGL", listener);
    listened->addEventListener("renderCairo", listener);
    stage->addChild(listened.get());
    stage->__update(false, true);
    (void)renderGL();
    (void)renderCairo();
    EXPECT_EQ(seen, (std::vector<std::string>{"renderOpenGL", "renderCairo"}));
    EXPECT_EQ(matrixX, 7);
}

// The kind a drawable is drawn as is a field a caller by name can write. Every display class and
// bitmap data, its kind written by name to every other kind (and to codes of no kind), draws a frame
// through both renderers: as what is rendered, as a child on the stage and as a sprite's mask. Each
// frame ends, without a sanitizer's report: a kind that names another class draws nothing.
TEST_F(Renderers, ADrawableOfAnyKindWrittenByNameDrawsWithoutFault) {
    using heron::display::DisplayObject;
    using heron::display::IBitmapDrawable;
    const auto filled = [](runtime::Ref<Sprite> sprite) {
        sprite->get_graphics().beginFill(0x3060C0);
        sprite->get_graphics().drawRect(0, 0, 10, 10);
        sprite->addChild(rectShape(2, 2, 4, 4, 0xC03060).get());
        return sprite;
    };
    const auto button = [] {
        auto up = rectShape(0, 0, 7, 7, 0xFFFF00);
        return make<heron::display::SimpleButton>(up.get(), up.get(), up.get(), up.get());
    };
    const auto textField = [] {
        auto field = make<heron::text::TextField>();
        field->set_text(u"kind");
        return field;
    };
    const auto tilemap = [] {
        auto tileset = make<heron::display::Tileset>(make<BitmapData>(8, 8, true, 0xFFFFFFFF));
        auto whole = make<Rectangle>(0, 0, 8, 8);
        tileset->addRect(whole.get());
        auto made = make<heron::display::Tilemap>(16, 16, tileset, false);
        made->__group->addTile_(make<heron::display::Tile>(0, 2, 2));
        return made;
    };
    const std::pair<const char*, std::function<runtime::Ref<runtime::Object>()>> drawables[] = {
        {"bitmap data", [] { return make<BitmapData>(8, 8, true, 0xFF20A040); }},
        {"display object", [] { return make<DisplayObject>(); }},
        {"bitmap", [] { return solidBitmap(8, 8, 0xFFFF0000, 1, 1); }},
        {"shape", [] { return rectShape(0, 0, 9, 9, 0x00FF00); }},
        {"sprite", [&] { return filled(make<Sprite>()); }},
        {"movie clip", [&] { return filled(make<heron::display::MovieClip>()); }},
        {"loader", [] { return make<heron::display::Loader>(); }},
        {"simple button", button},
        {"text field", textField},
        {"video", [] { return make<heron::media::Video>(8, 8); }},
        {"tile map", tilemap},
        {"stage", [] { return make<Stage>(); }},
    };
    auto gl = make<OpenGLRenderer>(context);
    gl->__resize(kSize, kSize);
    auto target = make<BitmapData>(kSize, kSize, true, 0u);
    auto cairo = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    const auto frame = [&](IBitmapDrawable* drawn) {
        drawn->__update(false, true);
        context->present();
        gl->__render(drawn);
        cairo->__render(drawn);
    };
    for (const auto& [what, makeDrawable] : drawables) {
        for (int32_t kind = -1; kind <= heron::display::DrawableType::TILEMAP + 1; ++kind) {
            SCOPED_TRACE(std::string(what) + " drawn as kind " + std::to_string(kind));
            const runtime::Ref<runtime::Object> made = makeDrawable();
            runtime::Value(made).setField("__drawableType", kind);
            auto* drawable = dynamic_cast<IBitmapDrawable*>(made.get());
            ASSERT_NE(drawable, nullptr);
            ASSERT_EQ(drawable->__drawableType, kind);
            frame(drawable);
            auto* shown = dynamic_cast<DisplayObject*>(made.get());
            if (!shown || dynamic_cast<Stage*>(shown)) continue;
            auto masked = filled(make<Sprite>());
            stage->addChild(masked.get());
            stage->addChild(shown);
            masked->set_mask(shown);
            frame(stage.get());
            masked->set_mask(nullptr);
            stage->removeChild(masked.get());
            stage->removeChild(shown);
        }
    }
}

// Lists and pieces that the renderers and the stage keep for themselves, written by name with an
// object of another class, still give frames through both renderers; the hardware renderer's own
// buffers are only read by name.
TEST_F(Renderers, PiecesWrittenByNameWithAnotherClassDrawWithoutFault) {
    auto gl = make<OpenGLRenderer>(context);
    gl->__resize(kSize, kSize);
    auto target = make<BitmapData>(kSize, kSize, true, 0u);
    auto cairo = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    const auto frames = [&] {
        for (int n = 0; n < 3; ++n) {
            stage->__update(false, true);
            context->present();
            gl->__render(stage.get());
            cairo->__render(stage.get());
            stage->__cleanup();
        }
    };
    auto shape = rectShape(0, 0, 9, 9, 0x00FF00);
    stage->addChild(shape.get());
    frames();
    const runtime::Value foreign(make<Rectangle>(1, 2, 3, 4));
    // The list of removed children, which the stage walks after a frame.
    runtime::Value(stage).field("__removedChildren").field("push").call(std::vector<runtime::Value>{foreign});
    // The software renderer's bitmap of a drawing.
    runtime::Value(&shape->get_graphics()).setField("__bitmap", foreign);
    frames();
    for (const char* name : {"__quadBuffer", "__vertexBuffer", "__vertexBufferData", "__vertexBufferCount",
                             "__triangleIndexBuffer", "__triangleIndexBufferCount"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(runtime::Value(&shape->get_graphics()).setField(name, foreign), runtime::Exception);
    }
}

// A drawing's software bitmap and a display object's cache bitmap are members a caller by name can
// write. Written with an object of another class they hold null: the renderer that drew the object
// last, drawing it again after a change, and the other renderer after it, each show the change, as
// the object is and cached as a bitmap.
TEST_F(Renderers, CacheAndDrawingBitmapsWrittenByNameWithAnotherClassHoldNull) {
    struct Case {
        const char* member;
        bool ofTheDrawing;  // else of the display object
        const char* given;
        std::function<runtime::Value()> value;
    };
    const Case cases[] = {
        {"__bitmap", true, "a rectangle", [] { return runtime::Value(make<Rectangle>(1, 2, 3, 4)); }},
        {"__bitmap", true, "a sprite", [] { return runtime::Value(make<Sprite>()); }},
        {"__cacheBitmap", false, "a sprite", [] { return runtime::Value(make<Sprite>()); }},
        {"__cacheBitmap", false, "a shape", [] { return runtime::Value(rectShape(0, 0, 4, 4, 0xFF0000)); }},
    };
    auto gl = make<OpenGLRenderer>(context);
    gl->__resize(kSize, kSize);
    auto target = make<BitmapData>(kSize, kSize, true, 0u);
    auto cairo = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    const auto draw = [&](bool software) {
        stage->__update(false, true);
        if (software) {
            cairo->__render(stage.get());
        } else {
            context->present();
            gl->__render(stage.get());
        }
    };
    for (const Case& c : cases) {
        for (const bool cached : {false, true}) {
            for (const bool softwareFirst : {true, false}) {
                SCOPED_TRACE(std::string(c.member) + " = " + c.given + (cached ? ", cached" : "") +
                             (softwareFirst ? ", software first" : ", hardware first"));
                stage = make<Stage>();
                auto shape = rectShape(0, 0, 9, 9, 0x00FF00);
                shape->__cacheAsBitmap = cached;
                stage->addChild(shape.get());
                draw(softwareFirst);
                const runtime::Value owner = c.ofTheDrawing ? runtime::Value(&shape->get_graphics()) : runtime::Value(shape);
                owner.setField(c.member, c.value());
                EXPECT_TRUE(owner.field(c.member).isNull());
                shape->get_graphics().beginFill(0x0000FF);
                shape->get_graphics().drawRect(10, 10, 5, 5);
                draw(softwareFirst);
                draw(!softwareFirst);
                wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
                EXPECT_EQ(target->getPixel32(12, 12), 0xFF0000FFu);
                EXPECT_EQ(pixel(12, 12), (Pixel{0, 0, 255, 255}));
            }
        }
    }
}

// Bitmap data of the right class with no pixels to draw into (disposed, empty, unreadable),
// written by name over the raster that a drawing or a text field keeps, is the invalid bitmap data
// error when the software renderer next draws into it after a change, and a frame again once the
// raster is written back to null (a text field makes a raster smaller than its text anew, whatever
// it holds); the raster that an object cached as a bitmap keeps is the renderers' own cache, made
// again when it holds no pixels, and shows the change in both.
TEST_F(Renderers, RastersWrittenByNameWithBitmapDataWithoutPixelsAreTheInvalidBitmapDataError) {
    struct State {
        const char* what;
        std::function<runtime::Ref<BitmapData>(int32_t width, int32_t height)> make;
        bool keepsItsSize;
    };
    const State states[] = {
        {"disposed",
         [](int32_t width, int32_t height) {
             auto data = make<BitmapData>(width, height, true, 0xFF00FF00u);
             data->dispose();
             return data;
         },
         false},
        {"empty", [](int32_t, int32_t) { return make<BitmapData>(0, 0); }, false},
        {"unreadable",
         [](int32_t width, int32_t height) {
             auto data = make<BitmapData>(width, height, true, 0xFF00FF00u);
             data->readable = false;
             return data;
         },
         true},
    };
    auto gl = make<OpenGLRenderer>(context);
    gl->__resize(kSize, kSize);
    auto target = make<BitmapData>(kSize, kSize, true, 0u);
    auto cairo = make<CairoRenderer>(make<wren::graphics::cairo::Cairo>(*target->getSurface()));
    const auto drawInSoftware = [&] {
        stage->__update(false, true);
        cairo->__render(stage.get());
    };
    const auto drawOnTheGPU = [&] {
        stage->__update(false, true);
        context->present();
        gl->__render(stage.get());
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        const auto unusable = [&](int32_t width = 64, int32_t height = 64) { return state.make(width, height); };
        {
            SCOPED_TRACE("a drawing's raster");
            stage = make<Stage>();
            auto shape = rectShape(0, 0, 20, 20, 0x00FF00);
            stage->addChild(shape.get());
            drawInSoftware();
            const runtime::Value graphics(&shape->get_graphics());
            graphics.setField("__bitmap", runtime::Value(unusable()));
            // Inside the kept raster's bounds, so that it is drawn into again rather than made anew.
            shape->get_graphics().beginFill(0x0000FF);
            shape->get_graphics().drawRect(4, 4, 8, 8);
            try {
                drawInSoftware();
                ADD_FAILURE() << "no error";
            } catch (const heron::errors::ArgumentError& e) {
                EXPECT_EQ(e.message().rfind("Invalid BitmapData: ", 0), 0u) << e.message();
            }
            graphics.setField("__bitmap", runtime::Value());
            drawInSoftware();
            wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
            EXPECT_EQ(target->getPixel32(6, 6), 0xFF0000FFu);
        }
        {
            SCOPED_TRACE("a text field's raster");
            stage = make<Stage>();
            auto field = make<heron::text::TextField>();
            field->set_text(u"raster");
            stage->addChild(field.get());
            drawInSoftware();
            const runtime::Value graphics(runtime::Value(field).field("__graphics"));
            graphics.setField("__bitmap", runtime::Value(unusable()));
            field->set_text(u"again");
            if (state.keepsItsSize) {
                EXPECT_THROW(drawInSoftware(), heron::errors::ArgumentError);
                graphics.setField("__bitmap", runtime::Value());
            }
            EXPECT_NO_THROW(drawInSoftware());
        }
        for (const bool softwareFirst : {true, false}) {
            SCOPED_TRACE(softwareFirst ? "a cache bitmap, software first" : "a cache bitmap, hardware first");
            stage = make<Stage>();
            auto shape = rectShape(0, 0, 20, 20, 0x00FF00);
            shape->__cacheAsBitmap = true;
            stage->addChild(shape.get());
            softwareFirst ? drawInSoftware() : drawOnTheGPU();
            // Of the kept cache's size, so that nothing but its state asks for a new one.
            const BitmapData& kept = *shape->__cacheBitmapData;
            runtime::Value(shape).setField("__cacheBitmapData", runtime::Value(unusable(kept.width, kept.height)));
            shape->get_graphics().beginFill(0x0000FF);
            shape->get_graphics().drawRect(4, 4, 8, 8);
            softwareFirst ? drawInSoftware() : drawOnTheGPU();
            softwareFirst ? drawOnTheGPU() : drawInSoftware();
            wren::graphics::cairo::CairoSurface::flush(*target->getSurface());
            EXPECT_EQ(target->getPixel32(6, 6), 0xFF0000FFu);
            EXPECT_EQ(pixel(6, 6), (Pixel{0, 0, 255, 255}));
        }
    }
}

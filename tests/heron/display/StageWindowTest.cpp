#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "NativeEntryCall.h"
#include "StageFixture.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Shape.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/geom/Rectangle.h"
#include "heron/display/_internal/RendererFactory.h"
#include "heron/events/FullScreenEvent.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/graphics/RenderContext.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

using heron::display::Stage;
using heron::events::Event;
using runtime::make;
using runtime::Ref;

namespace {

struct StageWindow : testsupport::StageFixture {
    // The window as it reports itself: size in window units and pixels per unit.
    void windowIs(int32_t width, int32_t height, double scale, bool fullscreen = false) {
        window->__width = width;
        window->__height = height;
        window->__scale = scale;
        window->__fullscreen = fullscreen;
    }
};

TEST_F(StageWindow, ResizeFollowsEveryScaleModeWithItsRounding) {
    struct Case {
        const char* name;
        int32_t width, height;
        double scale;
        int32_t logicalWidth, logicalHeight;
        std::optional<int32_t> scaleMode;
        int32_t stageWidth, stageHeight;
        double a, d, tx, ty;
        double rx, ry, rw, rh;
    };
    const Case cases[] = {
        {"no logical size", 1280, 720, 1, 0, 0, 3, 1280, 720, 1, 1, 0, 0, 0, 0, 1280, 720},
        {"no logical size, ratio 2", 1280, 720, 2, 0, 0, 3, 1280, 720, 2, 2, 0, 0, 0, 0, 1280, 720},
        {"no scaling rounds window units", 641, 361, 1.5, 800, 600, 2, 641, 361, 1.5, 1.5, 0, 0, 0, 0, 641, 361},
        {"fit", 1000, 600, 1, 800, 600, 3, 800, 600, 1, 1, 100, 0, -100, 0, 1000, 600},
        {"fit, ratio 2", 1000, 600, 2, 800, 600, 3, 800, 600, 2, 2, 200, 0, -100, 0, 1000, 600},
        {"null scale mode fits", 1000, 600, 1, 800, 600, std::nullopt, 800, 600, 1, 1, 100, 0, -100, 0, 1000, 600},
        {"fill", 1000, 600, 1, 800, 600, 1, 800, 600, 1.25, 1.25, 0, -75, 0, 60, 800, 480},
        {"fill, ratio 2", 1000, 600, 2, 800, 600, 1, 800, 600, 2.5, 2.5, 0, -150, 0, 60, 800, 480},
        {"stretch", 1000, 600, 1, 800, 600, 0, 800, 600, 1.25, 1, 0, 0, 0, 0, 800, 600},
        {"stretch, ratio 2", 1000, 600, 2, 800, 600, 0, 800, 600, 2.5, 2, 0, 0, 0, 0, 800, 600},
        {"zero-width window takes the no-scaling path", 0, 600, 1, 800, 600, 3, 0, 600, 1, 1, 0, 0, 0, 0, 0, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windowIs(c.width, c.height, c.scale);
        stage->__logicalWidth = c.logicalWidth;
        stage->__logicalHeight = c.logicalHeight;
        stage->__scaleMode = c.scaleMode;
        stage->__resize();
        EXPECT_EQ(stage->stageWidth, c.stageWidth);
        EXPECT_EQ(stage->stageHeight, c.stageHeight);
        const auto& m = *stage->__displayMatrix;
        EXPECT_DOUBLE_EQ(m.a, c.a);
        EXPECT_DOUBLE_EQ(m.d, c.d);
        EXPECT_DOUBLE_EQ(m.tx, c.tx);
        EXPECT_DOUBLE_EQ(m.ty, c.ty);
        const auto& r = *stage->__displayRect;
        EXPECT_EQ((std::vector<double>{r.x, r.y, r.width, r.height}), (std::vector<double>{c.rx, c.ry, c.rw, c.rh}));
    }
}

TEST_F(StageWindow, ResizeIsDispatchedOnlyWhenTheSizeChanges) {
    stage->addEventListener("resize", record("stage"));
    windowIs(1000, 600, 1);
    stage->__scaleMode = 3;
    stage->__setLogicalSize(800, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:resize:2"}));  // 400 x 300 became 800 x 600
    windowIs(1200, 700, 1);
    window->onResize->dispatch(1200, 700);  // the logical size holds
    stage->set_scaleMode(3);                // unchanged: no resize at all
    EXPECT_EQ(log.size(), 1u);
    stage->set_scaleMode(2);
    EXPECT_EQ(stage->stageWidth, 1200);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(StageWindow, FullScreenSourceRegionAndAnEmptyOneIsIgnored) {
    windowIs(800, 600, 1, true);
    stage->__fullScreenSourceRect = make<heron::geom::Rectangle>(10, 20, 400.7, 300.2);
    stage->__resize();
    EXPECT_EQ(stage->stageWidth, 400);
    EXPECT_EQ(stage->stageHeight, 300);
    EXPECT_DOUBLE_EQ(stage->__displayMatrix->a, 2);
    EXPECT_DOUBLE_EQ(stage->__displayMatrix->tx, -20);
    EXPECT_DOUBLE_EQ(stage->__displayMatrix->ty, -40);

    // A region narrower than one unit would scale by infinity: the window size is used instead.
    stage->__fullScreenSourceRect = make<heron::geom::Rectangle>(10, 20, 0.9, 300);
    stage->__resize();
    EXPECT_EQ(stage->stageWidth, 800);
    EXPECT_EQ(stage->stageHeight, 600);
    EXPECT_DOUBLE_EQ(stage->__displayMatrix->a, 1);
}

TEST_F(StageWindow, FullScreenIsReportedOnceEachWay) {
    std::vector<std::string> seen;
    stage->addEventListener("fullScreen", [&](Event& e) {
        seen.push_back(static_cast<heron::events::FullScreenEvent&>(e).fullScreen ? "on" : "off");
    });
    windowIs(400, 300, 1, true);
    window->onFullscreen->dispatch();
    window->onFullscreen->dispatch();
    EXPECT_EQ(stage->get_displayState(), std::optional<int32_t>(1));
    windowIs(400, 300, 1, false);
    window->onRestore->dispatch();
    window->onResize->dispatch(400, 300);
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "off"}));
    EXPECT_EQ(stage->get_displayState(), std::optional<int32_t>(2));
}

TEST_F(StageWindow, ColourDisplayStateFrameRateAndPlacement) {
    stage->set_color(std::nullopt);
    EXPECT_TRUE(stage->__transparent);
    EXPECT_EQ(stage->__colorString, "#000000");
    EXPECT_EQ(static_cast<uint32_t>(stage->__color), 0xFF000000u);
    stage->set_color(0x336699);
    EXPECT_FALSE(stage->__transparent);
    EXPECT_EQ(stage->__colorString, "#336699");
    EXPECT_EQ(static_cast<uint32_t>(stage->__color), 0xFF336699u);
    EXPECT_DOUBLE_EQ(stage->__colorSplit[0], 0.2);
    EXPECT_DOUBLE_EQ(stage->__colorSplit[2], 0.6);

    stage->set_displayState(2);  // already windowed: the window is not touched
    EXPECT_FALSE(window->__fullscreen);
    stage->set_frameRate(30);
    EXPECT_DOUBLE_EQ(stage->get_frameRate(), 30);

    EXPECT_EQ(stage->set_x(10), 0);
    EXPECT_EQ(stage->get_x(), 0);
    EXPECT_EQ(stage->set_width(5), stage->get_width());

    auto windowless = make<Stage>(nullptr, 0);
    EXPECT_DOUBLE_EQ(windowless->set_frameRate(24), 24);
    EXPECT_DOUBLE_EQ(windowless->get_frameRate(), 0);
}

TEST_F(StageWindow, LeavingTheWindowSendsMouseLeaveOnlyWithNoButtonHeld) {
    stage->addEventListener("mouseLeave", record("stage"));
    heron::events::MouseEvent::__buttonDown = true;
    window->onLeave->dispatch();
    EXPECT_TRUE(log.empty());
    heron::events::MouseEvent::__buttonDown = false;
    window->onLeave->dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"stage:mouseLeave:2"}));
}

// A listener ahead in a pass of the application's list lets go of a stage whose own listener
// comes next, one it could not take off as it went (its application was written away by name):
// that listener reaches the stage no more, and the window it would subscribe to gains nothing.
TEST_F(StageWindow, AStageLetGoByAListenerAheadMissesTheRestOfThePass) {
    const Ref<wren::ui::Window> other = openWindow(200, 100);
    Ref<Stage> second = make<Stage>(other.get(), 0);
    app->addModule(second.get());
    runtime::Value(second).classOf()->setField(*second, "application", runtime::Value());
    const size_t listening = other->onActivate->__listeners.size();
    app->onCreateWindow->add([&second](const Ref<wren::ui::Window>&) { second = nullptr; }, false, 1);
    app->onCreateWindow->dispatch(other);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(other->onActivate->__listeners.size(), listening) << "the gone stage subscribed to the window";
}

// ---- renderer set-up through the factory the renderers install

struct FakeRenderer : runtime::Object, heron::display::_internal::StageRendererSide {
    explicit FakeRenderer(std::vector<std::string>& log) : log(log) { __type = "cairo"; }
    void __clear() override {
        __cleared = true;
        log.push_back("clear");
    }
    void __render(heron::display::IBitmapDrawable*) override { log.push_back("render"); }
    void __resize(int32_t w, int32_t h) override { log.push_back("resize " + std::to_string(w) + "x" + std::to_string(h)); }
    void setCairo_(const Ref<wren::graphics::cairo::Cairo>& c) override { log.push_back(c ? "cairo" : "no cairo"); }
    std::vector<std::string>& log;
};

struct StageRenderer : StageWindow {
    static inline std::vector<std::string>* sink = nullptr;
    static Ref<runtime::Object> makeCairo(const Ref<wren::graphics::cairo::Cairo>&) { return make<FakeRenderer>(*sink); }
    heron::display::_internal::RendererFactory factory;
    const heron::display::_internal::RendererFactory* installed = nullptr;

    void SetUp() override {
        StageWindow::SetUp();
        sink = &log;
        factory.createCairoRenderer = &makeCairo;
        installed = heron::display::_internal::RendererFactory::get();
        heron::display::_internal::RendererFactory::set(&factory);
    }
    void TearDown() override {
        // The display renderers' own factory is installed for the whole program.
        heron::display::_internal::RendererFactory::set(installed);
        StageWindow::TearDown();
    }
};

TEST_F(StageRenderer, ASoftwareWindowGetsTheCairoRendererAndDrawsOnlyWhenDirty) {
    window->__scale = 2;
    stage->__createRenderer();
    ASSERT_TRUE(stage->__renderer);
    auto* side = dynamic_cast<heron::display::_internal::StageRendererSide*>(stage->__renderer.get());
    EXPECT_EQ(side->__worldTransform, stage->__displayMatrix);
    EXPECT_DOUBLE_EQ(side->__pixelRatio, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"resize 800x600"}));

    log.clear();
    int later = 0;
    window->onRender->add([&](const Ref<wren::graphics::RenderContext>&) { ++later; });
    stage->__renderDirty = true;
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"cairo", "clear", "render"}));
    EXPECT_EQ(later, 1);

    // Nothing dirty: nothing drawn, and the window is told not to present.
    log.clear();
    stage->__renderDirty = false;
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(later, 1);

    window->onRenderContextLost->dispatch();
    EXPECT_FALSE(stage->__renderer);
    window->onRenderContextRestored->dispatch(window->context);
    EXPECT_TRUE(stage->__renderer);
}

}  // namespace

namespace {

// The hardware path with stand-ins for the 3D context, the GL renderer and the Stage3D layers.
struct FakeContext3D : runtime::Object, heron::display::_internal::StageContext3DSide {
    explicit FakeContext3D(std::vector<std::string>& log) : log(log) {}
    void configureBackBuffer(int32_t w, int32_t h, int32_t, bool, bool, bool) override {
        log.push_back("back buffer " + std::to_string(w) + "x" + std::to_string(h));
    }
    void present() override { __present = true; }
    void __renderStage3D(heron::display::_internal::StageLayerSide&) override { log.push_back("layer"); }
    std::vector<std::string>& log;
};

struct FakeLayer : runtime::Object, heron::display::_internal::StageLayerSide {
    explicit FakeLayer(std::vector<std::string>& log) : log(log) {}
    void __resize(int32_t, int32_t) override {}
    void __lostContext() override { log.push_back("layer lost"); }
    void __restoreContext() override { log.push_back("layer restored"); }
    std::vector<std::string>& log;
};

struct StageHardware : StageRenderer {
    static Ref<runtime::Object> makeContext(Stage&) { return make<FakeContext3D>(*sink); }
    static Ref<runtime::Object> makeGL(runtime::Object&) {
        auto renderer = make<FakeRenderer>(*sink);
        renderer->__type = "opengl";
        return renderer;
    }
    static Ref<runtime::Object> makeLayer(Stage&) { return make<FakeLayer>(*sink); }
};

TEST_F(StageHardware, AGLWindowDrawsWhenDirtyOrPresentedAndRebuildsAfterALostContext) {
    factory.createContext3D = &makeContext;
    factory.createOpenGLRenderer = &makeGL;
    factory.createStage3D = &makeLayer;
    runtime::Value attributes = runtime::Value::object();
    attributes.setField("width", 320);
    attributes.setField("height", 200);
    app->removeModule(stage.get());
    window = make<wren::ui::Window>(app.get(), attributes);
    app->addWindow_(window);
    ASSERT_EQ(window->context->type, "opengles");
    stage = attachStage(window);
    EXPECT_EQ(stage->stage3Ds.size(), 4u);
    ASSERT_TRUE(stage->context3D);
    EXPECT_EQ(log, (std::vector<std::string>{"back buffer 320x200", "resize 320x200"}));

    int later = 0;
    window->onRender->add([&](const Ref<wren::graphics::RenderContext>&) { ++later; });
    log.clear();
    frame();  // presented once when made: the layers, then the list, then the clear owed
    EXPECT_EQ(log, (std::vector<std::string>{"layer", "layer", "layer", "layer", "render", "clear"}));
    EXPECT_EQ(later, 1);

    log.clear();
    stage->__renderDirty = false;
    frame();  // nothing presented and nothing dirty: the window keeps its last frame
    EXPECT_EQ(log, (std::vector<std::string>{"layer", "layer", "layer", "layer"}));
    EXPECT_EQ(later, 1);

    log.clear();
    window->onRenderContextLost->dispatch();
    EXPECT_FALSE(stage->context3D);
    window->onRenderContextRestored->dispatch(window->context);
    EXPECT_TRUE(stage->context3D);
    EXPECT_EQ(log, (std::vector<std::string>{"layer lost", "layer lost", "layer lost", "layer lost",
                                             "back buffer 320x200", "resize 320x200", "layer restored",
                                             "layer restored", "layer restored", "layer restored"}));
}

}  // namespace

namespace {

// The hardware path as a game meets it: a GL window on SDL's offscreen driver, the stage's own 3D
// context and renderer, and the native loop's render step. What the window shows is read back at
// the moment it swaps its buffers, by a forwarder in the native flip entry.
struct StageOnGL : testsupport::StageFixture {
    using CFFI = wren::_internal::backend::native::NativeCFFI;
    // Wide enough for a square moved 80 px.
    static constexpr int32_t kWidth = 128;
    static constexpr int32_t kHeight = 64;
    static constexpr int32_t kRow = 20;

    void SetUp() override {
        StageFixture::SetUp();
        app->removeModule(stage.get());
        runtime::Value context = runtime::Value::object();
        context.setField("hardware", true);
        runtime::Value attributes = runtime::Value::object();
        attributes.setField("width", kWidth);
        attributes.setField("height", kHeight);
        attributes.setField("context", context);
        window = make<wren::ui::Window>(app.get(), attributes);
        app->addWindow_(window);
        ASSERT_TRUE(window->context && window->context->gl);
        stage = attachStage(window);
        ASSERT_TRUE(stage->context3D);
        presented.clear();
        // The fixture's software window is still listed and flips as well.
        glWindow = window->__backend->handle;
        savedFlip = CFFI::wren_window_context_flip;
        CFFI::wren_window_context_flip = &recordFlip;
    }
    void TearDown() override {
        CFFI::wren_window_context_flip = savedFlip;
        glWindow = runtime::Value();
        StageFixture::TearDown();
    }

    static void recordFlip(const runtime::Value& handle) {
        if (!(handle == glWindow)) {
            savedFlip(handle);
            return;
        }
        auto row = wren::utils::ArrayBufferView::_new(kWidth * 4, wren::utils::ArrayBufferView::UInt8);
        testsupport::nativeEntry<"iiiiiidv">("wren_gl_read_pixels")(
            0, kHeight - 1 - kRow, kWidth, 1, 0x1908, 0x1401, wren::utils::DataPointer::fromArrayBufferView(row).toFloat());
        const uint8_t* p = row->bytes();
        int32_t left = -1;
        for (int32_t x = 0; x < kWidth; ++x) {
            shownRow[static_cast<size_t>(x)] = (p[x * 4] << 16) | (p[x * 4 + 1] << 8) | p[x * 4 + 2];
            if (left < 0 && shownRow[static_cast<size_t>(x)] == 0xFF0000) left = x;
        }
        presented.push_back(left);
        savedFlip(handle);
    }

    // The first red column of row kRow in each presented frame, and that row of the last one as
    // 0xRRGGBB.
    static inline std::vector<int32_t> presented;
    static inline std::array<int32_t, kWidth> shownRow{};
    static inline runtime::Value glWindow;
    static inline decltype(CFFI::wren_window_context_flip) savedFlip = nullptr;
};

TEST_F(StageOnGL, EveryChangedFrameIsPresentedAndAnUnchangedOneIsNot) {
    auto square = make<heron::display::Shape>();
    square->get_graphics().beginFill(0xFF0000);
    square->get_graphics().drawRect(0, kRow - 4, 8, 8);
    stage->addChild(square.get());
    frame();
    ASSERT_EQ(presented, (std::vector<int32_t>{0}));

    int32_t shownAtItsPlace = 0;
    for (int32_t n = 1; n <= 40; ++n) {
        square->set_x(2 * n);
        frame();
        if (presented.size() == static_cast<size_t>(n + 1) && presented.back() == 2 * n) ++shownAtItsPlace;
    }
    EXPECT_EQ(shownAtItsPlace, 40);
    ASSERT_EQ(presented.size(), 41u);
    EXPECT_EQ(presented.back(), 80);

    // Nothing changed: the window keeps the frame it shows, and the render event's later listeners
    // are not called.
    int later = 0;
    window->onRender->add([&](const Ref<wren::graphics::RenderContext>&) { ++later; });
    frame();
    EXPECT_EQ(presented.size(), 41u);
    EXPECT_EQ(later, 0);
    square->set_x(10);
    frame();
    EXPECT_EQ(presented.size(), 42u);
    EXPECT_EQ(presented.back(), 10);
    EXPECT_EQ(later, 1);
}

TEST_F(StageOnGL, DisposingShownBitmapDataIsAChangeThatReachesTheWindow) {
    using heron::display::BitmapData;
    auto green = make<BitmapData>(8, 8, true, 0xFF00FF00);
    auto blue = make<BitmapData>(8, 8, true, 0xFF0000FF);
    auto yellow = make<BitmapData>(8, 8, true, 0xFFFFFF00);

    auto bitmap = make<heron::display::Bitmap>(green);
    bitmap->set_y(kRow - 4);
    stage->addChild(bitmap.get());

    auto tiles = make<heron::display::Tileset>(blue);
    heron::geom::Rectangle whole(0, 0, 8, 8);
    tiles->addRect(&whole);
    auto map = make<heron::display::Tilemap>(8, 8, tiles);
    map->__group->addTile_(make<heron::display::Tile>(0, 0, 0));
    map->set_x(16);
    map->set_y(kRow - 4);
    stage->addChild(map.get());

    auto quads = make<heron::display::Shape>();
    auto& g = quads->get_graphics();
    g.__commands->beginBitmapFill(runtime::Value(yellow), runtime::Value(), false, false);
    auto rect = make<heron::_Vector::FloatVector>();
    for (double v : {0.0, 0.0, 8.0, 8.0}) rect->push(v);
    g.drawQuads(rect);
    g.__visible = true;
    quads->set_x(32);
    quads->set_y(kRow - 4);
    stage->addChild(quads.get());

    frame();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(shownRow[4], 0x00FF00);
    EXPECT_EQ(shownRow[20], 0x0000FF);
    EXPECT_EQ(shownRow[36], 0xFFFF00);

    // Nothing else changes: each dispose alone makes the next frame one to present, and what it
    // showed is gone (the bitmap leaves the white background, the others draw black).
    struct Step {
        const char* what;
        BitmapData* data;
        int32_t x;
        int32_t shown;
    };
    const Step steps[] = {{"tile set", blue.get(), 20, 0x000000},
                          {"quad fill", yellow.get(), 36, 0x000000},
                          {"bitmap", green.get(), 4, 0xFFFFFF}};
    size_t frames = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.data->dispose();
        frame();
        EXPECT_EQ(presented.size(), ++frames);
        EXPECT_EQ(shownRow[static_cast<size_t>(step.x)], step.shown);
        frames = presented.size();
    }
    frame();
    EXPECT_EQ(presented.size(), frames) << "and then nothing changes";
}

}  // namespace

// The debugger's windows on a real stage: sizes and bounds, the saved visibility flags, dragging,
// resizing and bringing to front through the window's own mouse events, a window destroyed
// before it reached a stage, the title drawn in pixels, and the classes made by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinTextFixture.h"
#include "GLReadBack.h"
#include "StageFixture.h"
#include "TempDir.h"
#include "finch/FinG.h"
#include "finch/system/debug/DebuggerUtil.h"
#include "finch/system/debug/FinDebugger.h"
#include "finch/system/debug/Window.h"
#include "finch/system/debug/_Window/GraphicWindowHandle.h"
#include "finch/system/debug/watch/Watch.h"
#include "finch/system/ui/FinSystemButton.h"
#include "finch/util/FinSave.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "heron/Lib.h"
#include "heron/display/BitmapData.h"
#include "heron/display/MovieClip.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextFormat.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/system/System.h"

namespace {

using finch::FinG;
using finch::system::debug::DebuggerUtil;
using finch::system::debug::Window;
using heron::geom::Rectangle;
using runtime::make;
using runtime::Ref;
using runtime::Value;

struct DebuggerWindows : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        testsupport::registerFrameworkFonts();
        stage->addChild(heron::Lib::get_current());
        savedAmount = Window::windowAmount;
        Window::windowAmount = 0;
        savedSave = FinG::save;
        savedStorage = wren::system::System::__applicationStorageDirectory;
        wren::system::System::__applicationStorageDirectory = dir.path() + "/data/Co/app/";
        finch::util::_FinSave::FinSharedObject::all.reset();
        FinG::save = make<finch::util::FinSave>();
    }
    void TearDown() override {
        for (const auto& w : windows) w->destroy();
        windows.clear();
        Window::windowAmount = savedAmount;
        FinG::save = savedSave;
        finch::util::_FinSave::FinSharedObject::all.reset();
        wren::system::System::__applicationStorageDirectory = savedStorage;
        StageFixture::TearDown();
    }
    Ref<Window> debugWindow(double width, double height, const Ref<Rectangle>& bounds = nullptr, bool closable = false) {
        windows.push_back(make<Window>("Watch", nullptr, width, height, true, bounds, closable));
        return windows.back();
    }
    // On the stage, listening once the next frame has passed.
    Ref<Window> shown(double width, double height) {
        Ref<Window> w = debugWindow(width, height);
        heron::Lib::get_current()->addChild(w.get());
        frame();
        return w;
    }
    // The stage hands a move on at the next frame.
    void move(double x, double y) {
        StageFixture::window->onMouseMove->dispatch(x, y);
        frame();
    }
    void press() { StageFixture::window->onMouseDown->dispatch(stage->__mouseX, stage->__mouseY, 0); }
    void release() { StageFixture::window->onMouseUp->dispatch(stage->__mouseX, stage->__mouseY, 0); }

    testsupport::TempDir dir;
    std::vector<Ref<Window>> windows;
    int32_t savedAmount = 0;
    Ref<finch::util::FinSave> savedSave;
    std::optional<std::string> savedStorage;
};

TEST_F(DebuggerWindows, SizesAreClampedBetweenMinimumAndBounds) {
    struct Case {
        const char* name;
        double width, height;
        Ref<Rectangle> bounds;
        int32_t expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {"zero skips the layout", 0, 0, nullptr, 0, 0},
        {"widened to the minimum", 10, 5, nullptr, 50, 30},
        {"negative sizes count by their size", -300, -200, nullptr, 300, 200},
        {"fractions are dropped", 120.9, 80.2, nullptr, 120, 80},
        {"bounds cap the size", 500, 500, make<Rectangle>(0, 0, 200, 150), 200, 150},
        {"the maximum wins over the minimum", 100, 100, make<Rectangle>(0, 0, 40, 20), 40, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Window> w = debugWindow(c.width, c.height, c.bounds);
        EXPECT_EQ(w->_width, c.expectedWidth);
        EXPECT_EQ(w->_height, c.expectedHeight);
        if (c.expectedWidth == 0) {
            EXPECT_EQ(w->_header->get_width(), 1) << "not laid out";
            continue;
        }
        EXPECT_EQ(w->_header->get_width(), c.expectedWidth);
        EXPECT_EQ(w->_background->get_y(), 15);
        EXPECT_EQ(w->_background->get_height(), c.expectedHeight - 15);
        EXPECT_EQ(w->_shadow->get_y(), c.expectedHeight);
        EXPECT_EQ(w->_handle->get_x(), c.expectedWidth) << "a 0 x 0 handle sits on the corner";
        EXPECT_EQ(w->_handle->get_y(), c.expectedHeight);
    }
    EXPECT_EQ(debugWindow(0, 0)->maxSize->x, 1.79e308);
    Ref<Window> grown = debugWindow(0, 0);
    grown->resize(5000, 4000);
    EXPECT_EQ(grown->_width, 5000) << "no bounds, no upper limit";
}

TEST_F(DebuggerWindows, RepositionKeepsTheWindowInsideItsBounds) {
    Ref<Window> w = debugWindow(60, 40, make<Rectangle>(0, 0, 100, 100));
    struct Case {
        double x, y, expectedX, expectedY;
    };
    for (const Case& c : {Case{70, 0, 40, 0}, Case{-10, 0, 0, 0}, Case{20, 90, 20, 60}, Case{5, -3, 5, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        w->reposition(c.x, c.y);
        EXPECT_EQ(w->get_x(), c.expectedX);
        EXPECT_EQ(w->get_y(), c.expectedY);
    }
    Ref<Window> free = debugWindow(60, 40);
    free->reposition(-500, 9000);
    EXPECT_EQ(free->get_x(), -500);
}

TEST_F(DebuggerWindows, SavedFlagsShowAndHideWindowsWithoutCloseButton) {
    // Not bound: every window stays visible and nothing is written.
    Ref<Window> unbound = debugWindow(60, 40);
    EXPECT_TRUE(unbound->get_visible());
    const Value& unboundData = FinG::save->data;
    EXPECT_TRUE(!unboundData.asAnonymous() || unboundData.field("windowSettings").isNull());
    EXPECT_EQ(unbound->_id, 0);

    ASSERT_TRUE(FinG::save->bind("debugger"));
    // Something that is not a list is replaced, never indexed.
    FinG::save->data.setField("windowSettings", Value("damaged"));
    std::vector<Ref<Window>> made;
    for (int i = 1; i < 11; ++i) made.push_back(debugWindow(60, 40));
    const Value settings = FinG::save->data.field("windowSettings");
    ASSERT_TRUE(settings.isArray());
    EXPECT_EQ(settings.toString(), "[true,true,true,true,true,true,true,true,true,true]");
    for (size_t i = 0; i + 1 < made.size(); ++i) EXPECT_TRUE(made[i]->get_visible()) << i;
    EXPECT_EQ(made.back()->_id, 10);
    EXPECT_FALSE(made.back()->get_visible()) << "the eleventh reads past the ten flags";

    const Ref<Window> closable = debugWindow(60, 40, nullptr, true);
    EXPECT_EQ(closable->_id, 0);
    EXPECT_EQ(Window::windowAmount, 11) << "a closable window takes no id";
    ASSERT_TRUE(closable->_closeButton);
    EXPECT_EQ(closable->_closeButton->get_x(), 60 - closable->_closeButton->get_width() - 3);
    EXPECT_DOUBLE_EQ(closable->_closeButton->get_alpha(), 0.8);

    // Flags written as saved are read back by the next windows.
    settings.asArray()->edit()[3] = Value(false);
    Window::windowAmount = 3;
    EXPECT_FALSE(debugWindow(60, 40)->get_visible());
}

TEST_F(DebuggerWindows, DraggedResizedAndBroughtToFrontByTheMouse) {
    Ref<Window> back = shown(100, 80);
    Ref<Window> front = shown(100, 80);
    front->reposition(200, 150);
    auto* root = heron::Lib::get_current();
    ASSERT_GT(root->getChildIndex(front.get()), root->getChildIndex(back.get()));

    // A press on the back window's title bar brings it forward and drags it.
    move(10, 5);
    EXPECT_TRUE(back->_overHeader);
    EXPECT_FALSE(back->_overHandle);
    press();
    EXPECT_TRUE(back->_dragging);
    EXPECT_GT(root->getChildIndex(back.get()), root->getChildIndex(front.get()));
    move(40, 25);
    EXPECT_EQ(back->get_x(), 30);
    EXPECT_EQ(back->get_y(), 20);
    release();
    EXPECT_FALSE(back->_dragging);
    move(300, 300);
    EXPECT_EQ(back->get_x(), 30) << "released: no longer follows";
    EXPECT_FALSE(back->_overHeader);

    // The 0 x 0 handle is hovered exactly on the corner; the size then follows the pointer.
    move(30 + 99, 20 + 79);
    EXPECT_FALSE(back->_overHandle);
    move(30 + 100, 20 + 80);
    EXPECT_TRUE(back->_overHandle);
    press();
    EXPECT_TRUE(back->_resizing);
    move(30 + 160, 20 + 120);
    EXPECT_EQ(back->_width, 160);
    EXPECT_EQ(back->_height, 120);
    move(30 + 10, 20 + 10);
    EXPECT_EQ(back->_width, 50) << "the minimum holds";
    EXPECT_EQ(back->_height, 30);
    release();
    EXPECT_FALSE(back->_resizing);
}

TEST_F(DebuggerWindows, ADestroyedWindowAnswersTheMouseWithNothing) {
    Ref<Window> early = debugWindow(100, 80);
    EXPECT_TRUE(early->hasEventListener("enterFrame")) << "waiting for a stage";
    early->destroy();
    EXPECT_FALSE(early->_header);
    EXPECT_FALSE(early->minSize);
    EXPECT_FALSE(early->hasEventListener("enterFrame")) << "it would wire the mouse to released parts";
    // Put on a stage after all: no listener is wired to the released parts.
    heron::Lib::get_current()->addChild(early.get());
    frame();
    move(10, 5);
    press();
    move(50, 50);
    release();
    EXPECT_FALSE(early->_dragging);
    EXPECT_FALSE(stage->hasEventListener("mouseMove"));
    EXPECT_FALSE(early->hasEventListener("mouseDown"));
    early->onMouseDown();
    early->onMouseMove();
    early->init();

    Ref<Window> live = shown(100, 80);
    auto icon = make<heron::display::BitmapData>(8, 8, true, 0xFFFF0000u);
    Ref<Window> withIcon = make<Window>("Icon", icon, 100, 80);
    windows.push_back(withIcon);
    EXPECT_EQ(withIcon->_title->get_x(), 5 + 8 + 2);
    withIcon->destroy();
    EXPECT_EQ(withIcon->_icon->parent, withIcon.get()) << "the icon stays";
    live->destroy();
    EXPECT_FALSE(stage->hasEventListener("mouseMove"));
    EXPECT_FALSE(live->hasEventListener("mouseDown"));
    move(10, 5);
}

TEST_F(DebuggerWindows, TheTitleIsDrawnOnTheHeader) {
    Ref<Window> w = debugWindow(160, 60);
    auto pixels = make<heron::display::BitmapData>(160, 60, true, 0u);
    pixels->draw(w.get());
    auto bright = [&](int32_t x0, int32_t x1) {
        int count = 0;
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (((pixels->getPixel32(x, y) >> 8) & 0xFF) > 0x60) ++count;
        return count;
    };
    EXPECT_GT(bright(2, 40), 10) << "the title's letters";
    EXPECT_EQ(bright(80, 160), 0) << "the header beyond the title";
    const uint32_t header = pixels->getPixel32(150, 7);
    EXPECT_EQ(header >> 24, 0xBBu);
    EXPECT_EQ(header & 0xFFFFFFu, 0u);
    const uint32_t body = pixels->getPixel32(80, 40);
    EXPECT_EQ(body >> 24, 0xDDu);
    EXPECT_NEAR(static_cast<int>((body >> 16) & 0xFF), 0x5F, 1);
}

// Every frame a GL window presents, read back whole just before its flip.
struct PresentedFrames {
    using CFFI = wren::_internal::backend::native::NativeCFFI;
    PresentedFrames(const runtime::Value& handle, int32_t width, int32_t height) {
        watched = handle;
        frameWidth = width;
        frameHeight = height;
        frames.clear();
        saved = CFFI::wren_window_context_flip;
        CFFI::wren_window_context_flip = &readBack;
    }
    ~PresentedFrames() {
        CFFI::wren_window_context_flip = saved;
        watched = runtime::Value();
        frames.clear();
    }
    PresentedFrames(const PresentedFrames&) = delete;
    PresentedFrames& operator=(const PresentedFrames&) = delete;
    static void readBack(const runtime::Value& handle) {
        if (handle == watched) {
            frames.emplace_back(static_cast<size_t>(frameWidth * frameHeight));
            testsupport::readBackRGB(frameWidth, frameHeight, frames.back().data());
        }
        saved(handle);
    }
    static inline runtime::Value watched;
    static inline int32_t frameWidth = 0, frameHeight = 0;
    static inline std::vector<std::vector<int32_t>> frames;
    static inline decltype(CFFI::wren_window_context_flip) saved = nullptr;
};

// The title as a GL window shows it, frame after frame, with the window moved between frames: lit
// letters at the header's left end wherever the window is, a dark header beyond them, the body's
// grey below, and nothing left where the window was before.
TEST_F(DebuggerWindows, TheTitleIsReadBackFromTheWindowsPresentedFrames) {
    constexpr int32_t kWidth = 320, kHeight = 240;
    app->removeModule(stage.get());
    StageFixture::window = openWindow(kWidth, kHeight, true);
    ASSERT_TRUE(StageFixture::window->context);
    ASSERT_TRUE(StageFixture::window->__backend->useHardware);
    stage = attachStage(StageFixture::window);
    stage->set_color(0x000000);
    stage->addChild(heron::Lib::get_current());
    PresentedFrames presented(StageFixture::window->__backend->handle, kWidth, kHeight);

    Ref<Window> w = debugWindow(160, 60);
    heron::Lib::get_current()->addChild(w.get());
    struct Place {
        int32_t x, y;
    };
    const Place places[] = {{0, 0}, {120, 100}, {40, 170}};
    for (size_t i = 0; i < std::size(places); ++i) {
        const Place& p = places[i];
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
        w->reposition(p.x, p.y);
        const size_t before = presented.frames.size();
        frame();
        ASSERT_GT(presented.frames.size(), before) << "a frame was presented";
        const std::vector<int32_t>& shown = presented.frames.back();
        auto at = [&](int32_t x, int32_t y) { return shown[static_cast<size_t>(y * kWidth + x)]; };
        auto litIn = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
            int count = 0;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x) count += ((at(x, y) >> 8) & 0xFF) > 0x60;
            return count;
        };
        EXPECT_GT(litIn(p.x + 2, p.x + 40, p.y, p.y + 15), 10) << "the title's letters";
        EXPECT_EQ(litIn(p.x + 80, p.x + 160, p.y, p.y + 15), 0) << "the header beyond the title";
        // The body: 0x5F at alpha 0xDD over the black stage.
        const int32_t body = at(p.x + 80, p.y + 40);
        for (int shift : {0, 8, 16}) EXPECT_NEAR((body >> shift) & 0xFF, 0x5F * 0xDD / 255, 2) << std::hex << body;
        if (i > 0) {
            const Place& was = places[i - 1];
            EXPECT_EQ(litIn(was.x + 2, was.x + 40, was.y, was.y + 15), 0) << "the title moved away";
        }
    }
}

TEST(DebuggerUtil, TextFieldsTakeTheirColourAndAlphaFromOneNumber) {
    testsupport::registerFrameworkFonts();
    Ref<heron::text::TextField> plain = DebuggerUtil::createTextField();
    EXPECT_EQ(plain->get_x(), 0);
    EXPECT_DOUBLE_EQ(plain->get_alpha(), 1);
    EXPECT_EQ(plain->get_defaultTextFormat()->size.value_or(-1), 12);
    EXPECT_EQ(plain->get_defaultTextFormat()->color.value_or(-1), 0xFFFFFF);
    EXPECT_EQ(plain->get_defaultTextFormat()->font.value_or(""), "Debugsans");
    EXPECT_FALSE(plain->get_selectable());
    EXPECT_FALSE(plain->get_multiline());
    EXPECT_EQ(plain->get_autoSize().value_or(-1), 1);
    Ref<heron::text::TextField> dark = DebuggerUtil::createTextField(3, 4, 0xBB000000u, 9);
    EXPECT_EQ(dark->get_y(), 4);
    EXPECT_EQ(dark->get_defaultTextFormat()->color.value_or(-1), 0);
    EXPECT_DOUBLE_EQ(dark->get_alpha(), 187.0 / 255);
    EXPECT_EQ(DebuggerUtil::fixSize(nullptr), nullptr);
}

TEST(DebuggerClasses, MadeByName) {
    testsupport::registerFrameworkFonts();
    const int32_t saved = Window::windowAmount;
    for (const char* name : {"finch.system.debug.Window", "finch.system.debug.watch.Watch", "finch.system.debug.watch.Tracker"}) {
        SCOPED_TRACE(name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(name);
        ASSERT_NE(info, nullptr);
        const std::vector<Value> args{Value("Title"), Value(), Value(-10.0), Value(5.0)};
        Ref<Window> w = Value(info->create(args)).as<Window>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->_width, 50);
        EXPECT_TRUE(w->_resizable);
        EXPECT_TRUE(w->_alwaysOnTop);
        EXPECT_FALSE(w->_closable);
        w->destroy();
    }
    EXPECT_TRUE(Value(runtime::ClassInfo::forName("finch.system.debug.FinDebugger")->create()).as<finch::system::debug::FinDebugger>());
    const std::vector<Value> size{Value(0), Value(0)};
    Value handle(runtime::ClassInfo::forName("finch.system.debug._Window.GraphicWindowHandle")->create(size));
    EXPECT_EQ(handle.as<heron::display::BitmapData>()->width, 0);
    EXPECT_TRUE(runtime::ClassInfo::forName("finch.system.debug.DebuggerUtil"));
    Window::windowAmount = saved;
}

}  // namespace

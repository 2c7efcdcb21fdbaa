#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayApplicationFixture.h"
#include "heron/display/DefaultPreloader.h"
#include "heron/display/Graphics.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Preloader.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display/_internal/DrawCommandBuffer.h"
#include "heron/events/ProgressEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/RenderContext.h"

using heron::display::DefaultPreloader;
using heron::display::Preloader;
using heron::display::Sprite;
using heron::events::Event;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace {

struct StartUp : testsupport::DisplayApplicationFixture {
    void SetUp() override {
        DisplayApplicationFixture::SetUp();
        window = app->createWindow(record({{"width", 1280}, {"height", 720}}));
    }
    heron::display::LoaderInfo& mainInfo() { return *heron::Lib::get_current()->get_loaderInfo(); }
    // A preloader whose completions are counted.
    Ref<Preloader> preloaderFor(const Ref<Sprite>& display) {
        auto made = make<Preloader>(display);
        made->onComplete->add([this] { ++completions; });
        return made;
    }
    // The display layer's own screen, made by name as only start-up code reaches it.
    static Ref<DefaultPreloader> defaultScreen() {
        return runtime::cast<DefaultPreloader>(runtime::ClassInfo::forName("heron.display.DefaultPreloader")->create());
    }

    Ref<wren::ui::Window> window;
    int completions = 0;
};

TEST_F(StartUp, WithoutADisplayStartCompletesOnceAndTheLoadInformationFollows) {
    auto preloader = preloaderFor(nullptr);
    int progress = 0, complete = 0;
    mainInfo().addEventListener("progress", [&](Event&) { ++progress; });
    mainInfo().addEventListener("complete", [&](Event&) { ++complete; });
    preloader->update(30, 120);
    EXPECT_EQ(mainInfo().bytesLoaded, 30);
    EXPECT_EQ(mainInfo().bytesTotal, 120);
    preloader->start();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(preloader->complete);
    EXPECT_TRUE(preloader->ready);
    EXPECT_EQ(mainInfo().bytesLoaded, 120);
    preloader->start();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(progress, 2);  // the report, then completion's own
}

TEST_F(StartUp, ADisplayHearsProgressAndCompletionThenLeavesAndStartUpGoesOn) {
    auto display = make<Sprite>();
    auto preloader = preloaderFor(display);
    heron::display::MovieClip* root = heron::Lib::get_current();
    ASSERT_EQ(display->parent, root);
    EXPECT_EQ(root->getChildAt(root->get_numChildren() - 1), display.get());

    std::vector<std::string> seen;
    root->addEventListener("progress", [&](Event& e) {
        const auto& p = dynamic_cast<heron::events::ProgressEvent&>(e);
        seen.push_back("root:" + std::to_string(int(p.bytesLoaded)) + "/" + std::to_string(int(p.bytesTotal)));
    });
    display->addEventListener(
        "progress", [&](Event& e) { seen.push_back(std::string("display:") + (e.cancelable ? "cancelable" : "")); });
    display->addEventListener(
        "complete", [&](Event& e) { seen.push_back(std::string("complete:") + (e.bubbles ? "bubbles" : "")); });
    display->addEventListener(
        "unload", [&](Event&) { seen.push_back("unload"); }, false, 1);
    preloader->update(50, 200);
    EXPECT_EQ(seen, (std::vector<std::string>{"display:cancelable", "root:50/200"}));

    auto* stage = stageOf(window);
    stage->set_focus(display.get());
    seen.clear();
    preloader->start();
    EXPECT_EQ(seen, (std::vector<std::string>{"complete:bubbles", "unload"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(display->parent, nullptr);
    EXPECT_EQ(stage->get_focus(), nullptr);
    EXPECT_EQ(preloader->display, nullptr);
    // The preloader listens no more: a second unload changes nothing.
    display->dispatchEvent(*make<Event>("unload"));
    EXPECT_EQ(completions, 1);
}

TEST_F(StartUp, ADisplayThatPreventsCompletionDecidesWhenToUnload) {
    auto display = make<Sprite>();
    auto preloader = preloaderFor(display);
    display->addEventListener("complete", [](Event& e) { e.preventDefault(); });
    preloader->start();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(display->parent, heron::Lib::get_current());
    display->dispatchEvent(*make<Event>("unload"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(display->parent, nullptr);

    // Unloaded before loading is done: the display goes, start-up waits for start.
    auto early = make<Sprite>();
    auto second = preloaderFor(early);
    auto moved = make<Sprite>();
    moved->addChild(early.get());  // moved elsewhere: it stays where it is
    early->dispatchEvent(*make<Event>("unload"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(early->parent, moved.get());
    EXPECT_EQ(second->display, nullptr);
    second->start();
    EXPECT_EQ(completions, 2);
}

// Between a display that leaves before loading has finished and the program that start-up puts on
// the stage after it, the stage is empty: no frame of it is presented, so the window keeps the
// display's last one, and it presents again from the program's first frame. A display that leaves
// once loading is done hands over within the frame, and nothing is held.
TEST_F(StartUp, TheWindowKeepsTheDisplaysLastFrameUntilTheProgramIsOnTheStage) {
    using CFFI = wren::_internal::backend::native::NativeCFFI;
    static int flips = 0;
    static decltype(CFFI::wren_window_context_flip) flip = nullptr;
    flips = 0;
    flip = CFFI::wren_window_context_flip;
    CFFI::wren_window_context_flip = [](const Value& handle) {
        ++flips;
        flip(handle);
    };
    struct Restore {
        ~Restore() { CFFI::wren_window_context_flip = flip; }
    } restore;
    const auto drawn = [] {
        auto sprite = make<Sprite>();
        sprite->get_graphics().beginFill(0x336699, 1);
        sprite->get_graphics().drawRect(0, 0, 100, 100);
        return sprite;
    };
    struct Case {
        const char* name;
        bool leavesBeforeLoaded;
    };
    for (const Case c : {Case{"leaving before loading is done", true}, Case{"leaving once it is done", false}}) {
        SCOPED_TRACE(c.name);
        const Ref<Sprite> display = drawn();
        display->addEventListener("complete", [](Event& e) { e.preventDefault(); });
        auto preloader = preloaderFor(display);
        const Ref<Sprite> program = drawn();
        preloader->onComplete->add([program] { heron::Lib::get_current()->addChild(program.get()); });
        frame();
        const int shown = flips;
        EXPECT_GE(shown, 1) << "the display's frame";
        if (c.leavesBeforeLoaded) {
            display->dispatchEvent(*make<Event>("unload"));
            for (int i = 0; i < 3; ++i) frame();
            EXPECT_EQ(flips, shown) << "the empty stage is not presented";
            preloader->start();
        } else {
            preloader->start();
            display->dispatchEvent(*make<Event>("unload"));
        }
        ASSERT_EQ(program->parent, heron::Lib::get_current());
        frame();
        EXPECT_EQ(flips, shown + 1) << "the program's first frame";
        program->set_x(10);
        frame();
        EXPECT_EQ(flips, shown + 2);
        heron::Lib::get_current()->removeChild(program.get());
    }
}

TEST_F(StartUp, ReflectionByName) {
    const runtime::ClassInfo& info = *runtime::ClassInfo::forName("heron.display.Preloader");
    auto sprite = make<Sprite>();
    Ref<runtime::Object> byName = info.create(std::vector<Value>{Value(sprite)});
    EXPECT_EQ(info.getField(*byName, "display").asObject(), sprite);
    EXPECT_EQ(runtime::cast<Preloader>(info.create(std::vector<Value>{Value()}))->display, nullptr);
    // A display of another class is refused by the constructor; a write of one stores null.
    EXPECT_THROW((void)info.create(std::vector<Value>{Value(make<heron::display::Shape>())}), runtime::Exception);
    EXPECT_TRUE(info.getField(*byName, "start").isFunction());
    EXPECT_TRUE(info.getField(*byName, "elsewhere").isNull());
    EXPECT_THROW(info.setField(*byName, "elsewhere", Value(1)), runtime::Exception);
    info.setField(*byName, "display", Value(make<heron::display::Shape>()));
    EXPECT_TRUE(info.getField(*byName, "display").isNull());
    info.setField(*byName, "onComplete", Value(make<wren::app::_Event_Int_Void>()));
    EXPECT_TRUE(info.getField(*byName, "onComplete").isNull());
    info.setField(*byName, "ready", Value("yes"));
    EXPECT_TRUE(info.getField(*byName, "ready").toBool());
}

// ---- the default screen

TEST_F(StartUp, TheBarIsBlackOnLightAndWhiteOnDarkBackgrounds) {
    struct Case {
        const char* name;
        Value background;  // null: no "background" entry at all
        int32_t bar;
    };
    const Case cases[] = {
        {"no entry counts as black", Value(), 0xFFFFFF},
        {"white", Value(0xFFFFFF), 0x000000},
        {"grey 70 is exactly the threshold", Value(0x464646), 0x000000},
        {"grey 69", Value(0x454545), 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value attributes = window->context->attributes;
        if (c.background.isNull()) {
            attributes = Value::object();
            window->context->attributes = attributes;
        } else {
            attributes.setField("background", c.background);
        }
        auto screen = defaultScreen();
        const auto& fill = screen->progress->get_graphics().__commands->i();
        ASSERT_FALSE(fill.empty());
        EXPECT_EQ(fill.front(), c.bar);
        EXPECT_EQ(screen->outline->get_graphics().__commands->i().front(), c.bar);
    }
}

TEST_F(StartUp, TheBarSpansTheWindowAndFallsBackToTheStageSize) {
    auto screen = defaultScreen();
    auto box = [](heron::display::Shape& s) {
        const auto& b = *s.get_graphics().__bounds;
        return std::vector<double>{s.get_x(), s.get_y(), b.width, b.height};
    };
    EXPECT_EQ(box(*screen->outline), (std::vector<double>{30, 356.5, 1220, 7}));
    EXPECT_EQ(box(*screen->progress), (std::vector<double>{32, 358.5, 1216, 3}));
    EXPECT_EQ(screen->progress->get_scaleX(), 0);
    EXPECT_EQ(screen->getWidth(), 1280);

    auto* stage = stageOf(window);
    window->__width = 0;
    window->__height = 0;
    EXPECT_EQ(screen->getWidth(), stage->stageWidth);
    EXPECT_EQ(screen->getHeight(), stage->stageHeight);
}

TEST_F(StartUp, TheScreenFadesInFollowsProgressAndHandsOverAtOnce) {
    now = 1000;
    auto screen = defaultScreen();
    EXPECT_EQ(screen->startAnimation, 1100);
    EXPECT_EQ(screen->endAnimation, 2100);
    auto preloader = preloaderFor(screen);
    for (auto [at, alpha] : {std::pair{1050, 0.0}, std::pair{1600, 0.5}, std::pair{3000, 1.0}}) {
        SCOPED_TRACE(at);
        now = at;
        frame();
        EXPECT_DOUBLE_EQ(screen->progress->get_alpha(), alpha);
        EXPECT_DOUBLE_EQ(screen->outline->get_alpha(), alpha);
    }
    for (auto [loaded, total, scale] : {std::tuple{0, 0, 0.0}, std::tuple{50, 200, 0.25}, std::tuple{300, 200, 1.0}}) {
        SCOPED_TRACE(std::to_string(loaded) + "/" + std::to_string(total));
        preloader->update(loaded, total);
        EXPECT_DOUBLE_EQ(screen->progress->get_scaleX(), scale);
    }
    // The screen prevents "complete" and unloads during it; had it not prevented it, start would
    // have sent a second "unload".
    int unloads = 0, unloadsDuringComplete = 0;
    bool inComplete = false;
    screen->addEventListener(
        "complete", [&](Event&) { inComplete = true; }, false, 1);
    screen->addEventListener(
        "unload",
        [&](Event&) {
            ++unloads;
            unloadsDuringComplete += inComplete;
        },
        false, 1);
    preloader->start();
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(unloadsDuringComplete, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(screen->parent, nullptr);
    EXPECT_FALSE(screen->hasEventListener("enterFrame"));
}

}  // namespace

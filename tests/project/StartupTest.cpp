#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "DisplayApplicationFixture.h"
#include "DocumentClass.h"
#include "ManifestResources.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "heron/display/DefaultPreloader.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/Preloader.h"
#include "heron/events/UncaughtErrorEvent.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "heron/text/Font.h"
#include "source/Main.h"
#include "wren/system/System.h"
#include "wren/utils/Assets.h"

using runtime::Value;

namespace {

std::string shown(const Value& v) { return v.isNull() ? "null" : v.toString(); }

struct Startup : testsupport::DisplayApplicationFixture {
    void SetUp() override {
        DisplayApplicationFixture::SetUp();
        window = app->createWindow(record({{"width", 320}, {"height", 240}, {"context", record({{"hardware", false}})}}));
        stage = stageOf(window);
        ASSERT_NE(stage, nullptr);
    }
    void TearDown() override {
        stage = nullptr;
        window = nullptr;
        DisplayApplicationFixture::TearDown();
    }
    std::vector<std::string> stageLog;
    runtime::Ref<wren::ui::Window> window;
    heron::display::Stage* stage = nullptr;
};

}  // namespace

TEST(ApplicationMain, CompiledInWindowContextAndMetadata) {
    const Value attributes = ApplicationMain::windowAttributes_();
    const Value context = attributes.field("context");
    const std::pair<const char*, std::string> window[] = {
        {"allowHighDPI", "true"},
        {"alwaysOnTop", "false"},
        {"borderless", "false"},
        {"frameRate", "60"},
        {"fullscreen", "false"},
        {"height", std::to_string(Main::HEIGHT)},
        {"hidden", "false"},
        {"maximized", "false"},
        {"minimized", "false"},
        {"resizable", "true"},
        {"title", "Quobbler"},
        {"width", std::to_string(Main::WIDTH)},
        {"x", "null"},
        {"y", "null"},
    };
    for (const auto& [name, value] : window) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(attributes.hasField(name));
        EXPECT_EQ(shown(attributes.field(name)), value);
    }
    EXPECT_TRUE(attributes.field("parameters").fieldNames().empty());
    const std::pair<const char*, const char*> contextFields[] = {
        {"antialiasing", "0"}, {"background", "0"}, {"colorDepth", "32"}, {"depth", "true"},
        {"hardware", "true"},  {"stencil", "true"}, {"type", "null"},     {"vsync", "false"},
    };
    for (const auto& [name, value] : contextFields) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(context.hasField(name));
        EXPECT_EQ(shown(context.field(name)), value);
    }
    // Only the command line sets the context's version.
    EXPECT_FALSE(context.hasField("version"));
    // Booleans and integers are true values, not text.
    EXPECT_TRUE(attributes.field("resizable").isBool());
    EXPECT_TRUE(attributes.field("width").isInt());
}

TEST_F(Startup, MetadataAreTheSixEntries) {
    app->meta.clear();
    ApplicationMain::writeMetadata_(*app);
    const std::map<std::string, std::string> expected = {
        {"build", "38"}, {"company", "Vettaruse"}, {"file", "quobbler"},
        {"name", "Quobbler"}, {"packageName", "vettaruse.quobbler"}, {"version", "1.0.0"},
    };
    EXPECT_EQ(app->meta, expected);
}

TEST(ApplicationMain, ConfigOverridesHeldFieldsThenTheCommandLineWins) {
    const Value attributes = ApplicationMain::windowAttributes_();
    const Value config = Value::object();
    config.setField("width", 640);
    config.setField("vsync", true);
    config.setField("sparkles", 3);
    config.setField("version", "3.0");  // a context field the compiled-in record does not hold
    ApplicationMain::applyConfig_(attributes, config);
    const Value context = attributes.field("context");
    EXPECT_EQ(attributes.field("width").toInt32(), 640);
    EXPECT_TRUE(context.field("vsync").toBool());
    EXPECT_FALSE(attributes.hasField("sparkles"));
    EXPECT_FALSE(context.hasField("sparkles"));
    EXPECT_FALSE(context.hasField("version"));
    EXPECT_FALSE(context.hasField("width"));

    const std::vector<std::string> arguments = {"--window-width=800"};
    wren::system::System::__parseArguments(attributes, arguments);
    EXPECT_EQ(attributes.field("width").toInt32(), 800);
    EXPECT_TRUE(context.field("vsync").toBool());

    ApplicationMain::applyConfig_(attributes, Value());
    EXPECT_EQ(attributes.field("width").toInt32(), 800);
}

TEST_F(Startup, RootPathEndsInASlashAndNamesTheManifest) {
    const std::string appDir = wren::system::System::get_applicationDirectory().value_or("");
    ASSERT_TRUE(appDir.ends_with('/'));
    struct Case {
        const char* label;
        Value config;
        std::string root;
    };
    const Value noRoot = record({{"width", 640}});
    const Case cases[] = {
        {"x", record({{"rootPath", "x"}}), "x/"},
        {"x/", record({{"rootPath", "x/"}}), "x/"},
        {"empty", record({{"rootPath", ""}}), "/"},
        {"null config", Value(), appDir},
        {"no rootPath", noRoot, appDir},
    };
    const auto savedFonts = heron::text::Font::__registeredFonts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        heron::text::Font::__registeredFonts.clear();
        ManifestResources::init(c.config);
        EXPECT_EQ(ManifestResources::rootPath, c.root);
        EXPECT_EQ(wren::utils::Assets::libraryPaths["default"], c.root + "manifest/default.json");
        // Nothing registered the library yet: it is preloaded by name.
        EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
        EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
        const auto& fonts = heron::text::Font::__registeredFonts;
        ASSERT_EQ(fonts.size(), 3u);
        EXPECT_EQ(fonts[0]->name, "Monkirta Pursuit NC");
        EXPECT_EQ(fonts[0]->__fontPath, c.root + "assets/fonts/Monkirta Pursuit NC.ttf");
        EXPECT_EQ(fonts[1]->name, "Cellpix Small");
        EXPECT_EQ(fonts[2]->name, "Debugsans");
    }
    heron::text::Font::__registeredFonts = savedFonts;
}

TEST_F(Startup, DocumentGoesUnderTheFirstChildWhenItIsAContainer) {
    struct Case {
        const char* label;
        bool containerFirst;
    };
    for (const Case c : {Case{"container", true}, Case{"shape", false}}) {
        SCOPED_TRACE(c.label);
        while (stage->get_numChildren() > 0) stage->removeChildAt(0);
        runtime::Ref<heron::display::DisplayObject> first;
        if (c.containerFirst) first = runtime::make<heron::display::Sprite>();
        else first = runtime::make<heron::display::Shape>();
        stage->addChild(first.get());
        ApplicationMain::start(stage);
        ASSERT_EQ(stage->get_numChildren(), c.containerFirst ? 1 : 2);
        auto* current = dynamic_cast<heron::display::DisplayObjectContainer*>(stage->getChildAt(stage->get_numChildren() - 1));
        ASSERT_NE(current, nullptr);
        if (!c.containerFirst) {
            EXPECT_NE(dynamic_cast<heron::display::MovieClip*>(current), nullptr);
        }
        ASSERT_EQ(current->get_numChildren(), 1);
        auto* document = dynamic_cast<DocumentClass*>(current->getChildAt(0));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->stage, stage);
        // The game's constructor ran with the document on the stage: the framework game it made
        // has started (its first state exists).
        ASSERT_EQ(document->get_numChildren(), 1);
        EXPECT_EQ(document->getChildAt(0), finch::FinG::game.get());
        EXPECT_NE(finch::FinG::get_state(), nullptr);
    }
}

TEST_F(Startup, ResizeIsDispatchedBeforeFullScreen) {
    std::vector<std::string> seen;
    // The game leaves full screen when it starts (its start-full-screen flag is false): the window
    // is put in full screen afterwards, when the resize comes.
    bool fullScreen = false;
    stage->addEventListener("resize", [&](heron::events::Event& e) {
        seen.push_back(e.type);
        window->__fullscreen = fullScreen;
    });
    stage->addEventListener("fullScreen", [&](heron::events::Event& e) { seen.push_back(e.type); });
    ApplicationMain::start(stage);
    EXPECT_EQ(seen, std::vector<std::string>{"resize"});
    seen.clear();
    fullScreen = true;
    ApplicationMain::start(stage);
    EXPECT_EQ(seen, (std::vector<std::string>{"resize", "fullScreen"}));
}

TEST_F(Startup, ErrorsGoToTheStageOnlyWhileUncaughtErrorsAreListenedFor) {
    stage->addEventListener("resize", [](heron::events::Event&) { throw runtime::Exception("broken resize"); });
    EXPECT_THROW(ApplicationMain::start(stage), runtime::Exception);

    int reported = 0;
    auto& errors = *heron::Lib::get_current()->get_loaderInfo()->uncaughtErrorEvents;
    errors.addEventListener("uncaughtError", [&](heron::events::Event& e) {
        ++reported;
        e.preventDefault();
    });
    EXPECT_NO_THROW(ApplicationMain::start(stage));
    EXPECT_EQ(reported, 1);
}

TEST_F(Startup, PreloaderScreensHandOverAtOnceOrWhenTheyUnload) {
    struct Case {
        const char* label;
        bool holdsOn;
    };
    for (const Case c : {Case{"lets complete go", false}, Case{"prevents complete", true}}) {
        SCOPED_TRACE(c.label);
        auto screen = runtime::make<heron::display::Sprite>();
        if (c.holdsOn) screen->addEventListener("complete", [](heron::events::Event& e) { e.preventDefault(); });
        auto preloader = runtime::make<heron::display::Preloader>(screen);
        int started = 0;
        preloader->onComplete->add([&] {
            ++started;
            ApplicationMain::start(stage);
        });
        preloader->start();
        EXPECT_EQ(started, c.holdsOn ? 0 : 1);
        if (c.holdsOn) {
            auto unload = runtime::make<heron::events::Event>("unload");
            screen->dispatchEvent(*unload);
            EXPECT_EQ(started, 1);
        }
        // At most once.
        preloader->start();
        EXPECT_EQ(started, 1);
    }
}

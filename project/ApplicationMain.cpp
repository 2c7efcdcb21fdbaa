#include "ApplicationMain.h"

#include "DocumentClass.h"
#include "ManifestResources.h"
#include "ReadySignal.h"
#include "heron/display/Application.h"
#include "Preloader.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Preloader.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "heron/events/FullScreenEvent.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Weak.h"
#include "source/Main.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/system/System.h"
#include "wren/ui/Window.h"
#include "wren/utils/Log.h"
#include "wren/utils/Preloader.h"

using runtime::Value;

RUNTIME_REGISTER_CLASS(ApplicationMain, "ApplicationMain", runtime::Object) {
    c.staticMethod("main", 0, [](runtime::Args) {
        ApplicationMain::main();
        return Value();
    });
    c.staticMethod("create", 1, [](runtime::Args a) {
        ApplicationMain::create(a.empty() ? Value() : a[0]);
        return Value();
    });
    c.staticMethod("start", 1, [](runtime::Args a) {
        ApplicationMain::start(runtime::argOr<runtime::Ref<heron::display::Stage>>(a, 0, nullptr).get());
        return Value();
    });
}

void ApplicationMain::main() {
    wren::system::System::__registerEntryPoint("quobbler", [](const Value& config) { create(config); });
    create(Value());
}

void ApplicationMain::writeMetadata_(wren::app::Application& application) {
    application.meta["build"] = "38";
    application.meta["company"] = "Vettaruse";
    application.meta["file"] = "quobbler";
    application.meta["name"] = "Quobbler";
    application.meta["packageName"] = "vettaruse.quobbler";
    application.meta["version"] = "1.0.0";
}

Value ApplicationMain::contextAttributes_() {
    Value context = Value::object();
    context.setField("antialiasing", 0);
    context.setField("background", 0);
    context.setField("colorDepth", 32);
    context.setField("depth", true);
    context.setField("hardware", true);
    context.setField("stencil", true);
    context.setField("type", Value());
    context.setField("vsync", false);
    return context;
}

Value ApplicationMain::windowAttributes_() {
    Value attributes = Value::object();
    attributes.setField("allowHighDPI", true);
    attributes.setField("alwaysOnTop", false);
    attributes.setField("borderless", false);
    attributes.setField("element", Value());
    attributes.setField("frameRate", 60);
    attributes.setField("fullscreen", false);
    attributes.setField("height", Main::HEIGHT);
    attributes.setField("hidden", false);
    attributes.setField("maximized", false);
    attributes.setField("minimized", false);
    attributes.setField("parameters", Value::object());
    attributes.setField("resizable", true);
    attributes.setField("title", "Quobbler");
    attributes.setField("width", Main::WIDTH);
    attributes.setField("x", Value());
    attributes.setField("y", Value());
    attributes.setField("context", contextAttributes_());
    return attributes;
}

void ApplicationMain::applyConfig_(const Value& attributes, const Value& config) {
    if (config.isNull()) return;
    const Value context = attributes.field("context");
    for (const std::string& name : config.fieldNames()) {
        if (attributes.hasField(name)) {
            attributes.setField(name, config.field(name));
        } else if (!context.isNull() && context.hasField(name)) {
            context.setField(name, config.field(name));
        }
    }
}

runtime::Ref<heron::display::Sprite> ApplicationMain::makePreloaderScreen_() {
    return runtime::make<Preloader>();
}

void ApplicationMain::create(const Value& config) {
    const runtime::Ref<heron::display::Application> app = build_(config);
    const int32_t result = app->exec();
    wren::system::System::exit(result);
}

runtime::Ref<heron::display::Application> ApplicationMain::build_(const Value& config) {
    return build_(config, wren::utils::Log::programArguments());
}

runtime::Ref<heron::display::Application> ApplicationMain::build_(const Value& config,
                                                                  std::span<const std::string> arguments) {
    auto app = runtime::make<heron::display::Application>();
    ManifestResources::init(config);
    writeMetadata_(*app);

    const Value attributes = windowAttributes_();
    if (!app->__window) {
        applyConfig_(attributes, config);
        wren::system::System::__parseArguments(attributes, arguments);
    }

    runtime::Ref<wren::ui::Window> window = app->createWindow(attributes);
    // Without a native window every frame would draw through a context that was never made.
    // The window's own line has said why.
    if (window->__backend->handle.isNull()) throw runtime::Exception("The game cannot start without its window.");
    ready_signal::attach(*app, window);

    auto preloader = runtime::make<heron::display::Preloader>(makePreloaderScreen_());
    app->__preloader->onProgress->add([preloader](int32_t loaded, int32_t total) { preloader->update(loaded, total); });
    app->__preloader->onComplete->add([preloader] { preloader->start(); });
    // The stage as it is now; the window owns it, so the listener only looks it up.
    runtime::Weak<heron::display::Stage> stage(dynamic_cast<heron::display::Stage*>(window->stage.get()));
    preloader->onComplete->add([stage] { ApplicationMain::start(stage.get()); });

    for (const auto& library : ManifestResources::preloadLibraries) app->__preloader->addLibrary(library);
    for (const auto& name : ManifestResources::preloadLibraryNames) app->__preloader->addLibraryName(name);
    app->__preloader->load();
    return app;
}

namespace {

void putDocumentOnStage(heron::display::Stage& stage) {
    runtime::Ref<heron::display::DisplayObjectContainer> current(
        dynamic_cast<heron::display::DisplayObjectContainer*>(stage.getChildAt(0)));
    if (!current) {
        current = runtime::make<heron::display::MovieClip>();
        stage.addChild(current.get());
    }
    // The display list keeps it.
    (void)runtime::make<DocumentClass>(current);

    auto resize = runtime::make<heron::events::Event>("resize", false, false);
    stage.dispatchEvent(*resize);
    const auto* window = stage.window.get();
    if (window && window->__fullscreen) {
        auto fullScreen = runtime::make<heron::events::FullScreenEvent>("fullScreen", false, false, true, true);
        stage.dispatchEvent(*fullScreen);
    }
}

}  // namespace

void ApplicationMain::start(heron::display::Stage* stage) {
    if (!stage) return;
    runtime::Ref<heron::display::Stage> held(stage);
    if (stage->__uncaughtErrorEvents && stage->__uncaughtErrorEvents->__enabled) {
        try {
            putDocumentOnStage(*stage);
        } catch (...) {
            stage->__handleError(std::current_exception());
        }
    } else {
        putDocumentOnStage(*stage);
    }
}

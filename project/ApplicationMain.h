// The program's start-up: builds the display application with its asset paths, metadata and
// window from the compiled-in configuration (overridden by a configuration record, then by the
// command line), shows the preloader screen while the asset libraries load, runs the native
// loop, and puts the document class on the stage once the preloader hands over.
#pragma once

#include <span>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display {
class Application;
class Sprite;
class Stage;
}  // namespace heron::display
namespace wren::app {
class Application;
}

class ApplicationMain : public runtime::Object {
    RUNTIME_CLASS(ApplicationMain);

    ApplicationMain() = delete;

    static void main();
    // `config` is a record of window and render-context overrides (and "rootPath"), or null.
    static void create(const runtime::Value& config);
    static void start(heron::display::Stage* stage);

    // Everything `create` does before it runs the native loop: the application with its window,
    // its asset libraries loading and the preloader that hands over to `start`. Throws when no
    // window could be opened: the game has nothing to draw on.
    [[nodiscard]] static runtime::Ref<heron::display::Application> build_(const runtime::Value& config);
    // The same with the given command-line arguments in place of the program's.
    [[nodiscard]] static runtime::Ref<heron::display::Application> build_(const runtime::Value& config,
                                                                          std::span<const std::string> arguments);

    // The pieces of `create` that depend on nothing else, for its own use and its tests.
    static void writeMetadata_(wren::app::Application& application);
    [[nodiscard]] static runtime::Value windowAttributes_();
    [[nodiscard]] static runtime::Value contextAttributes_();
    // Each field of `config`, in its order, onto the window attributes when they hold a field of
    // that name, else onto their context record when it does; other fields are ignored.
    static void applyConfig_(const runtime::Value& attributes, const runtime::Value& config);
    // The screen shown while the asset libraries load.
    [[nodiscard]] static runtime::Ref<heron::display::Sprite> makePreloaderScreen_();
};

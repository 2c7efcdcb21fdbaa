// The program's start-up as the executable runs it, in a child process: ApplicationMain.create
// with a configuration record that points the asset root at the folder given as the argument.
// From inside the running program it checks the window, the registered fonts and the hand-over
// from the preloader to the document class, which starts the framework game on the title menu; then it ends the
// native loop with every exit cancelled, and ends with 0 once create has returned. Any failed check ends
// it at once with another code (see `fail`).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ApplicationMain.h"
#include "DocumentClass.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "source/Main.h"
#include "source/menu/MenuState.h"
#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/Font.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "runtime/Exception.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

namespace {

[[noreturn]] void fail(int code, const std::string& why) {
    std::fprintf(stderr, "start-up child: %s\n", why.c_str());
    std::fflush(nullptr);
    std::_Exit(code);
}

DocumentClass* documentOn(heron::display::Stage& stage) {
    auto* root = dynamic_cast<heron::display::DisplayObjectContainer*>(stage.getChildAt(0));
    if (!root) return nullptr;
    for (int32_t i = 0; i < root->get_numChildren(); ++i) {
        if (auto* document = dynamic_cast<DocumentClass*>(root->getChildAt(i))) return document;
    }
    return nullptr;
}

struct Watch {
    int updates = 0;
    int framesWithDocument = 0;
    bool closing = false;
};

void watch(wren::app::Application& app) {
    auto state = std::make_shared<Watch>();
    app.onUpdate->add([&app, state](int32_t) {
        wren::ui::Window* window = app.__window;
        if (!window || state->closing) return;
        if (++state->updates > 900) fail(2, "the document class never took the stage");
        if (state->updates == 1) {
            if (window->__width != Main::WIDTH || window->__height != Main::HEIGHT)
                fail(3, "the window is not the game's size");
            if (app.meta.size() != 6 || app.meta["build"] != "38" || app.meta["version"] != "1.0.0")
                fail(4, "the metadata are not the six entries");
            const auto& fonts = heron::text::Font::__registeredFonts;
            if (fonts.size() != 3 || fonts[0]->name != "Monkirta Pursuit NC" || fonts[1]->name != "Cellpix Small" ||
                fonts[2]->name != "Debugsans")
                fail(5, "the fonts are not registered in order");
        }
        auto* stage = dynamic_cast<heron::display::Stage*>(window->stage.get());
        if (!stage || !documentOn(*stage)) return;
        if (++state->framesWithDocument < 5) return;
        // The document class started the framework game on the title menu.
        finch::FinGame* game = finch::FinG::game.get();
        if (!game || game->parent != documentOn(*stage) || !dynamic_cast<menu::MenuState*>(finch::FinG::get_state()))
            fail(6, "the document class did not start the game on the title menu");
        state->closing = true;
        // Every exit is cancelled, then the native loop is ended from outside: exec returns,
        // create's own exit is cancelled as well, and create returns.
        app.onExit->add([&app](int32_t) { app.onExit->cancel(); }, false, 1000000);
        app.__backend->exit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail(9, "usage: startup_child ASSET_ROOT");
    const std::string root = argv[1];
    const int code = runtime::runMain([&] {
        // The first sprite made is the display layer's root clip, inside the application's
        // constructor: from there the child can follow the application it belongs to.
        heron::display::Sprite::__constructor = [](heron::display::Sprite*) {
            if (!wren::app::Application::current) fail(7, "no application while the root clip is made");
            watch(*wren::app::Application::current);
        };
        runtime::Value config = runtime::Value::object();
        config.setField("rootPath", root);
        ApplicationMain::create(config);
        std::puts("create returned");
        return 0;
    });
    // As the executable's entry does: the open window's stage leaves the device lists first.
    heron::desktop::NativeApplication::__nativeApplication = nullptr;
    return code;
}

#include "ReadySignal.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "heron/display/Application.h"
#include "runtime/Weak.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"

namespace ready_signal {

namespace {

struct State {
    std::string readyFile;
    std::optional<std::string> doneFile;
    double delaySeconds = 0;
    bool presented = false;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    bool signalled = false;
    bool closing = false;

    void signalWhenDue() {
        if (signalled || !presented) return;
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
        if (waited.count() < delaySeconds) return;
        std::ofstream(readyFile).put('1');
        signalled = true;
    }
};

}  // namespace

void attach(heron::display::Application& application, const runtime::Ref<wren::ui::Window>& window) {
    const char* ready = std::getenv("QUOBBLER_READY_FILE");
    if (!ready || !*ready) return;
    auto state = std::make_shared<State>();
    state->readyFile = ready;
    if (const char* done = std::getenv("QUOBBLER_DONE_FILE"); done && *done) state->doneFile = done;
    if (const char* delay = std::getenv("QUOBBLER_READY_DELAY"); delay && *delay) {
        char* end = nullptr;
        const double seconds = std::strtod(delay, &end);
        if (end != delay && seconds > 0) state->delaySeconds = seconds;
    }

    // Last in line: a render that reaches this listener was not cancelled, so its frame goes to
    // the screen once the render is over. The file is written from the next update, after that
    // frame's swap: written here, a screenshot could still find the window empty.
    window->onRender->add([state](const runtime::Ref<wren::graphics::RenderContext>&) { state->presented = true; }, false,
                          -1000000);
    runtime::Weak<wren::ui::Window> weakWindow(window.get());
    application.onUpdate->add([state, weakWindow](int32_t) {
        if (state->signalled || state->closing) return;
        state->signalWhenDue();
        if (!state->signalled || !state->doneFile) return;
        // The screen must still show the announced frame when the shot is taken, and taking it can
        // take a good part of a second: the loading screen alone may be gone by then. So nothing
        // moves on until the shot is done.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(*state->doneFile) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (wren::ui::Window* w = weakWindow.get()) {
            state->closing = true;
            w->close();
        }
    });
}

}  // namespace ready_signal

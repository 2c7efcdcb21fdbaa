// A display application as start-up builds one, run as a child process by the tests that check
// how the program ends. It opens one window with a coloured stage, shows the display layer's own
// preloader screen while the (empty) asset preloading runs, and then, by its one argument:
//   close       closes its window from the native loop: the process must end with exit code 0;
//   keep        prevents "exiting" and closes its window: it must go on updating without windows,
//               and then ends itself with exit code 7;
//   screenshot  shows its window until scripts/window-screenshot.sh has taken the screen, then
//               closes it.
//   moving      moves a red square 2 px right at each of 40 updates; every moved frame must be
//               presented, and once the 40th is, scripts/window-screenshot.sh takes the screen;
//               then it closes its window.
//   return      returns from main with the application and its window still alive, as tools and
//               test programs do: the process must end with exit code 0 and nothing freed twice.
//   close-by-name, dispatch-by-name, onclose-written, windows-written
//               closes its window as a caller by name can (the window's close; its close event
//               dispatched; close after its close event was replaced; close after the
//               application's window list was written with the window twice): the process must
//               end with exit code 0 as it does for a person's close.
// Any check that fails ends it at once with another code (see `fail`).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "heron/Lib.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/display/Application.h"
#include "heron/display/Graphics.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Preloader.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/events/Event.h"
#include "native/events/EventManagers.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/graphics/RenderContext.h"
#include "wren/system/System.h"
#include "wren/ui/Window.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"
#include "wren/utils/Preloader.h"

namespace {

constexpr int32_t kBackground = 0x336699;

[[noreturn]] void fail(int code, const char* why) {
    std::fprintf(stderr, "display application: %s\n", why);
    std::fflush(nullptr);
    std::_Exit(code);
}

constexpr int32_t kSquare = 0xFF0000;
constexpr int32_t kSquareTop = 40;
constexpr int32_t kSquareSize = 16;
constexpr int32_t kMoves = 40;

// A pixel of the frame just drawn, (x, y) from the top left, as 0xRRGGBB.
int32_t pixelAt(const wren::ui::Window& window, int32_t x, int32_t y) {
    auto* read = runtime::native::findEntry("wren_gl_read_pixels");
    if (!read || !window.context || !window.context->gl) return -1;
    auto out = wren::utils::ArrayBufferView::_new(4, wren::utils::ArrayBufferView::UInt8);
    reinterpret_cast<runtime::native::FunctionType<"iiiiiidv">>(read->function)(
        x, window.__height - 1 - y, 1, 1, 0x1908, 0x1401, wren::utils::DataPointer::fromArrayBufferView(out).toFloat());
    const uint8_t* b = out->bytes();
    return (b[0] << 16) | (b[1] << 8) | b[2];
}

int32_t centrePixel(const wren::ui::Window& window) { return pixelAt(window, window.__width / 2, window.__height / 2); }

runtime::Value callByName(const runtime::Value& target, const std::string& method) {
    const runtime::Ref<runtime::Object> object = target.asObject();
    return object->getClass()->findMethod(method)->call(*object, {});
}

// The window closed through the registry alone, as the mode says.
void closeByName(heron::display::Application& app, const runtime::Ref<wren::ui::Window>& window, const std::string& mode) {
    const runtime::Value held(window);
    const runtime::ClassInfo& windowClass = *window->getClass();
    if (mode == "dispatch-by-name") {
        callByName(windowClass.getField(*window, "onClose"), "dispatch");
        return;
    }
    if (mode == "onclose-written") {
        const runtime::Value replaced = windowClass.getField(*window, "onClose").asObject()->getClass()->create({});
        windowClass.setField(*window, "onClose", replaced);
    } else if (mode == "windows-written") {
        app.getClass()->setField(app, "__windows", runtime::Value::array({held, held}));
    }
    callByName(held, "close");
}

int run(const std::string& mode) {
    auto app = runtime::make<heron::display::Application>();
    runtime::Value context = runtime::Value::object();
    context.setField("background", kBackground);
    runtime::Value attributes = runtime::Value::object();
    attributes.setField("width", 320);
    attributes.setField("height", 240);
    attributes.setField("title", "Display application");
    attributes.setField("context", context);
    runtime::Ref<wren::ui::Window> window = app->createWindow(attributes);
    if (!window->context) fail(2, "the window has no render context");
    if (mode == "return") return 0;

    // The start-up wiring: the asset preloader drives the display layer's preloader, which hands
    // over to the program proper.
    auto display =
        runtime::cast<heron::display::Sprite>(runtime::ClassInfo::forName("heron.display.DefaultPreloader")->create());
    auto preloader = runtime::make<heron::display::Preloader>(display);
    int progressReports = 0;
    int handovers = 0;
    app->__preloader->onProgress->add([&](int32_t loaded, int32_t total) {
        ++progressReports;
        preloader->update(loaded, total);
    });
    app->__preloader->onComplete->add([&] { preloader->start(); });
    preloader->onComplete->add([&] { ++handovers; });
    app->__preloader->load();

    int exiting = 0;
    auto* desktop = heron::desktop::NativeApplication::get_nativeApplication();
    if (mode == "keep") {
        desktop->addEventListener("exiting", [&](heron::events::Event& e) {
            ++exiting;
            e.preventDefault();
        });
    }

    auto square = runtime::make<heron::display::Shape>();
    int moves = 0;
    int presentedMoves = 0;
    if (mode == "moving") {
        square->get_graphics().beginFill(kSquare);
        square->get_graphics().drawRect(0, kSquareTop, kSquareSize, kSquareSize);
        heron::Lib::get_current()->addChild(square.get());
    }

    const char* ready = std::getenv("QUOBBLER_READY_FILE");
    const char* done = std::getenv("QUOBBLER_DONE_FILE");
    int renders = 0;
    int32_t shown = -1;
    // After the stage: it runs only for a frame that the window presents.
    window->onRender->add(
        [&](const runtime::Ref<wren::graphics::RenderContext>&) {
            ++renders;
            shown = centrePixel(*window);
            if (moves > 0 && pixelAt(*window, 2 * moves + kSquareSize / 2, kSquareTop + kSquareSize / 2) == kSquare &&
                pixelAt(*window, 2 * moves - 1, kSquareTop + kSquareSize / 2) != kSquare)
                presentedMoves = moves;
        },
        false, -1);

    int updates = 0;
    int updatesAfterClose = 0;
    bool closed = false;
    const int32_t windowID = window->id;
    app->onUpdate->add([&](int32_t) {
        ++updates;
        if (closed) {
            if (++updatesAfterClose == 5) {
                if (exiting != 1 || !app->__windows.empty()) fail(6, "not one prevented exiting");
                wren::system::System::exit(7);
            }
            return;
        }
        if (mode == "moving") {
            // Updates and renders alternate: the move of the last update has been presented by now.
            if (presentedMoves != moves) fail(10, "a frame with the square moved was not presented");
            if (moves < kMoves) {
                ++moves;
                square->set_x(2 * moves);
                return;
            }
            // Under the screenshot script: shown until the screen is taken.
            if (ready && !std::filesystem::exists(ready)) std::ofstream(ready).put('1');
            if (done && !std::filesystem::exists(done)) return;
        }
        // The stage presents only frames with changes: after the first one, the window keeps it.
        if (renders < 1 || updates < 10) return;
        if (mode == "screenshot") {
            if (updates == 10 && ready) std::ofstream(ready).put('1');
            if (!done || !std::filesystem::exists(done)) return;
        }
        if (handovers != 1 || progressReports < 1) fail(3, "the preloader did not hand over exactly once");
        if (shown != kBackground && window->context->gl) fail(4, "the window does not show the stage background");
        closed = true;
        if (mode.ends_with("-by-name") || mode.ends_with("-written")) {
            closeByName(*app, window, mode);
        } else {
            // Closed as a person closes it: a close event from the native layer.
            native::events::deliver(native::events::EventKind::Window, {{"type", 1}, {"windowID", windowID}});
        }
        if (mode != "keep") fail(5, "closing the last window did not end the program");
    });
    app->exec();
    fail(8, "the native loop ended by itself");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "close";
    const std::string modes[] = {"close", "keep", "screenshot", "moving", "return",
                                 "close-by-name", "dispatch-by-name", "onclose-written", "windows-written"};
    if (std::find(std::begin(modes), std::end(modes), mode) == std::end(modes)) fail(9, "unknown mode");
    return runtime::runMain([&] { return run(mode); });
}

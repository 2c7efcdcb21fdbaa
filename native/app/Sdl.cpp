#include "native/app/Sdl.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "native/window/LostWindows.h"
#include "runtime/Exception.h"

namespace native::app {

namespace {

constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_JOYSTICK |
                            SDL_INIT_GAMECONTROLLER;

// Without a display SDL falls back to a driver that draws where nobody sees it, and the program
// would run unseen until killed. Those drivers are for whoever asks for them by name (the tests
// do); anyone else gets told at once.
void requireDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return;
    const std::string current = driver;
    if (current != "offscreen" && current != "dummy") return;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && std::string(asked).find(current) != std::string::npos) return;
    SDL_QuitSubSystem(kSystems);
    throw runtime::Exception(
        "No display found: start the game from a desktop session, or set DISPLAY (or WAYLAND_DISPLAY) to one");
}

// What the Wayland client library says, before the game's own line, where it finds no runtime
// folder: without a display at all that is no news, and the game's line says what to do.
constexpr std::string_view kNoRuntimeFolder = "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n";

void passWaylandLine(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.pop_back();
    if (line == kNoRuntimeFolder) return;
    // Everything else goes where the library's own handler sends it.
    std::fputs(line.c_str(), stderr);
}

// Only where no driver was asked for and the runtime folder is missing or relative: the library
// then cannot connect and says so as SDL tries it. A driver asked for by name keeps the library's
// line, its reason for failing.
void quietMissingRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder && folder[0] == '/') return;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return;
    // Never closed: SDL loads the same library, and the handler must stay in it.
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    using Handler = void (*)(const char*, va_list);
    auto setHandler = reinterpret_cast<void (*)(Handler)>(dlsym(library, "wl_log_set_handler_client"));
    if (setHandler) setHandler(&passWaylandLine);
}

}  // namespace

bool ensureSdlSubsystems() {
    if (SDL_WasInit(kSystems) == kSystems) return false;
    // Ctrl+C in a terminal ends the program as usual: the loop ignores SDL's quit request while
    // windows are open, so SDL must not turn the signal into one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        window::lost_windows::prepare();
        quietMissingRuntimeFolder();
    }
    if (SDL_InitSubSystem(kSystems) != 0)
        throw runtime::Exception(std::string("SDL could not start: ") + SDL_GetError());
    requireDisplay();
    return true;
}

void loadGlDriver() {
    // The GL driver stays loaded for the whole run: windows come and go (software windows too
    // would otherwise load and unload it each time).
    SDL_GL_LoadLibrary(nullptr);
}

void ensureSdl() {
    if (ensureSdlSubsystems()) loadGlDriver();
}

}  // namespace native::app

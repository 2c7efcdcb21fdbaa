#include "native/app/Sdl.h"

#include <SDL.h>

#include <string>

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

}  // namespace

bool ensureSdlSubsystems() {
    if (SDL_WasInit(kSystems) == kSystems) return false;
    // Ctrl+C in a terminal ends the program as usual: the loop ignores SDL's quit request while
    // windows are open, so SDL must not turn the signal into one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) window::lost_windows::prepare();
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

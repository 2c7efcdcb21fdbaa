#include "native/app/Sdl.h"

#include <SDL.h>

#include "runtime/Exception.h"

namespace native::app {

bool ensureSdlSubsystems() {
    constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_JOYSTICK |
                                SDL_INIT_GAMECONTROLLER;
    if (SDL_WasInit(kSystems) == kSystems) return false;
    // Ctrl+C in a terminal ends the program as usual: the loop ignores SDL's quit request while
    // windows are open, so SDL must not turn the signal into one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(kSystems) != 0)
        throw runtime::Exception(std::string("SDL could not start: ") + SDL_GetError());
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

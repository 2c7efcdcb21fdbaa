#include "native/window/LostWindows.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace native::window::lost_windows {

namespace {
namespace lost_windows_detail {

// The Xlib calls used here, from the Xlib that SDL's X11 driver works with: the program links no
// X library of its own, and needs none under another driver.
struct Xlib {
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    Bool (*queryExtension)(Display*, const char*, int*, int*, int*) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    char* (*displayString)(Display*) = nullptr;
};

// `load`: whether to load the library when nobody has yet; once found, it stays.
const Xlib& xlib(bool load = false) {
    static Xlib calls;
    static bool looked = false;
    if (looked) return calls;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library && load) library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return calls;
    looked = true;
    calls = [library] {
        Xlib found;
        found.setErrorHandler = reinterpret_cast<decltype(found.setErrorHandler)>(dlsym(library, "XSetErrorHandler"));
        found.queryExtension = reinterpret_cast<decltype(found.queryExtension)>(dlsym(library, "XQueryExtension"));
        found.sync = reinterpret_cast<decltype(found.sync)>(dlsym(library, "XSync"));
        found.displayString = reinterpret_cast<decltype(found.displayString)>(dlsym(library, "XDisplayString"));
        if (!found.setErrorHandler || !found.queryExtension || !found.sync || !found.displayString) found = {};
        return found;
    }();
    return calls;
}

// The GLX errors that name a drawable the server does not know (GLXBadDrawable,
// GLXBadCurrentWindow, GLXBadWindow), counted from the extension's first error code.
constexpr int kGlxGoneErrors[] = {2, 5, 12};

struct Watched {
    SDL_Window* window;  // null once the program destroyed it
    uint32_t id;         // SDL's
    Display* display;
    // The server's name: SDL talks to it on a second connection too (its wake-ups are sent to the
    // window), and errors about the window come back on either.
    std::string server;
    XID xWindow;
    int glxFirstError;  // -1 without GLX
    bool lost = false;
    bool closeAsked = false;
};

// The handler runs inside whichever Xlib call reads the error, on the thread that made it; the
// lock is never held across an Xlib call.
std::mutex& guard() {
    static std::mutex mutex;
    return mutex;
}

// Every window watched, closed ones too: errors about a lost one may still be on their way.
std::vector<Watched>& watched() {
    static std::vector<Watched> list;
    return list;
}

XErrorHandler& previousHandler() {
    static XErrorHandler handler = nullptr;
    return handler;
}

// Whether the handler went in before SDL's video started: SDL then hands errors on to it from
// its own, and gives it back when its video ends.
bool& underSdl() {
    static bool under = false;
    return under;
}

bool meansGone(const Watched& w, int code) {
    if (code == BadWindow || code == BadDrawable) return true;
    if (w.glxFirstError < 0) return false;
    for (int gone : kGlxGoneErrors) {
        if (code == w.glxFirstError + gone) return true;
    }
    return false;
}

int onXError(Display* display, XErrorEvent* error) {
    {
        const char* server = xlib().displayString(display);
        const std::lock_guard lock(guard());
        for (Watched& w : watched()) {
            if (w.xWindow != error->resourceid) continue;
            if (w.display != display && (!server || w.server != server)) continue;
            // Once lost, whatever else is said about the window says the same.
            if (w.lost || meansGone(w, error->error_code)) {
                w.lost = true;
                return 0;
            }
            break;
        }
    }
    const XErrorHandler previous = previousHandler();
    return previous ? previous(display, error) : 0;
}

void install() {
    const XErrorHandler before = xlib().setErrorHandler(&onXError);
    if (before != &onXError) previousHandler() = before;
}

}  // namespace lost_windows_detail
}  // namespace

void prepare() {
    using namespace lost_windows_detail;
    // Without a display name SDL's X11 driver does not start.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !xlib(true).setErrorHandler) return;
    install();
    underSdl() = true;
}

void watch(SDL_Window* window) {
    using namespace lost_windows_detail;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const Xlib& x = xlib();
    if (!x.setErrorHandler) return;
    Display* display = info.info.x11.display;
    int opcode = 0, firstEvent = 0, firstError = -1;
    if (!x.queryExtension(display, "GLX", &opcode, &firstEvent, &firstError)) firstError = -1;
    const char* server = x.displayString(display);
    {
        const std::lock_guard lock(guard());
        watched().push_back(
            {window, SDL_GetWindowID(window), display, server ? server : "", info.info.x11.window, firstError});
    }
    // Put in place over SDL's own only where it could not go in first: SDL hands errors on to it
    // then, and a handler above SDL's would be handed its own errors back.
    if (!underSdl()) install();
}

void closed(SDL_Window* window) {
    using namespace lost_windows_detail;
    Display* display = nullptr;
    {
        const std::lock_guard lock(guard());
        for (Watched& w : watched()) {
            if (w.window != window) continue;
            w.window = nullptr;
            if (w.lost) display = w.display;
        }
    }
    // Destroying what is already gone is answered with errors; they are read now, while this
    // handler still takes them, not when SDL closes its display under a handler that would not.
    if (display) xlib().sync(display, False);
}

bool lost(SDL_Window* window) {
    using namespace lost_windows_detail;
    if (!window) return false;
    const std::lock_guard lock(guard());
    for (const Watched& w : watched()) {
        if (w.window == window) return w.lost;
    }
    return false;
}

uint32_t nextToClose() {
    using namespace lost_windows_detail;
    const std::lock_guard lock(guard());
    for (Watched& w : watched()) {
        if (!w.window || !w.lost || w.closeAsked) continue;
        w.closeAsked = true;
        return w.id;
    }
    return 0;
}

}  // namespace native::window::lost_windows

#include "native/window/LostWindows.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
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
    int (*getErrorText)(Display*, int, char*, int) = nullptr;
    int (*getErrorDatabaseText)(Display*, const char*, const char*, const char*, char*, int) = nullptr;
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
        found.getErrorText = reinterpret_cast<decltype(found.getErrorText)>(dlsym(library, "XGetErrorText"));
        found.getErrorDatabaseText =
            reinterpret_cast<decltype(found.getErrorDatabaseText)>(dlsym(library, "XGetErrorDatabaseText"));
        if (!found.setErrorHandler || !found.queryExtension || !found.sync || !found.displayString || !found.getErrorText ||
            !found.getErrorDatabaseText)
            found = {};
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
    // The error that told of the loss, in words.
    std::string lostTo;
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

// The error, the window and the request it answered, as Xlib's own report names them (an
// extension's request by its numbers); its lookups make no request of the server, so they may run
// inside the handler.
std::string describe(Display* display, const XErrorEvent& error) {
    const Xlib& x = xlib();
    std::array<char, 256> name{};
    x.getErrorText(display, error.error_code, name.data(), static_cast<int>(name.size()));
    std::array<char, 256> request{};
    if (error.request_code < 128) {
        const std::string code = std::to_string(error.request_code);
        x.getErrorDatabaseText(display, "XRequest", code.c_str(), "", request.data(), static_cast<int>(request.size()));
    }
    std::array<char, 32> window{};
    std::snprintf(window.data(), window.size(), "0x%lx", static_cast<unsigned long>(error.resourceid));
    const std::string numbers = std::to_string(error.request_code) + "." + std::to_string(error.minor_code);
    return "X error " + std::string(name.data()) + " on window " + window.data() + " (request " +
           (request[0] ? std::string(request.data()) : numbers) + ")";
}

int onXError(Display* display, XErrorEvent* error) {
    const char* server = xlib().displayString(display);
    std::optional<size_t> first;
    bool ours = false;
    {
        const std::lock_guard lock(guard());
        std::vector<Watched>& list = watched();
        for (size_t i = 0; i < list.size(); ++i) {
            Watched& w = list[i];
            if (w.xWindow != error->resourceid) continue;
            if (w.display != display && (!server || w.server != server)) continue;
            // Once lost, whatever else is said about the window says the same.
            if (w.lost || meansGone(w, error->error_code)) {
                if (!w.lost) first = i;
                w.lost = true;
                ours = true;
            }
            break;
        }
    }
    if (!ours) {
        const XErrorHandler previous = previousHandler();
        return previous ? previous(display, error) : 0;
    }
    if (first) {
        std::string said = describe(display, *error);
        const std::lock_guard lock(guard());
        watched()[*first].lostTo = std::move(said);
    }
    return 0;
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
            {window, SDL_GetWindowID(window), display, server ? server : "", info.info.x11.window, firstError, false,
             false, {}});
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

std::string lostTo(SDL_Window* window) {
    using namespace lost_windows_detail;
    if (!window) return {};
    const std::lock_guard lock(guard());
    for (const Watched& w : watched()) {
        if (w.window == window) return w.lost ? w.lostTo : std::string();
    }
    return {};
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

#include "native/window/NativeWindow.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "native/app/Application.h"
#include "native/app/Sdl.h"
#include "native/window/LostWindows.h"
#include "runtime/NativeEntry.h"
#include "runtime/Ref.h"

namespace native::window {

namespace window_flag = runtime::native::window_flag;

namespace {
namespace native_window_detail {

int& windowCount() {
    static int count = 0;
    return count;
}

void setGlAttributes(int32_t flags, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, (flags & window_flag::ColorDepth32) ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & window_flag::DepthBuffer) ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & window_flag::StencilBuffer) ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// The GL ES 3 fence calls, resolved once from the driver; all null on a context without them.
struct FenceCalls {
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;
};

const FenceCalls& fenceCalls() {
    static const FenceCalls calls = [] {
        FenceCalls found;
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        int major = 0;
        if (!version || std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) return found;
        found.fenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
        found.clientWaitSync = reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
        found.deleteSync = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
        if (!found.fenceSync || !found.clientWaitSync || !found.deleteSync) found = {};
        return found;
    }();
    return calls;
}

}  // namespace native_window_detail
}  // namespace

NativeWindow::NativeWindow(int32_t width, int32_t height, int32_t flags, const std::string& title) {
    using namespace native_window_detail;
    app::ensureSdl();
    // Asked for more than SDL makes, the window is made as large as it can be, as a resize past
    // that is held; a GL context may hold it smaller still (capToDrawable).
    width = std::min(width, kLargestSide);
    height = std::min(height, kLargestSide);
    Uint32 windowFlags = 0;
    if (flags & window_flag::Fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (flags & window_flag::Borderless) windowFlags |= SDL_WINDOW_BORDERLESS;
    if (flags & window_flag::Resizable) windowFlags |= SDL_WINDOW_RESIZABLE;
    if (flags & window_flag::AllowHighDpi) windowFlags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (flags & window_flag::Hidden) windowFlags |= SDL_WINDOW_HIDDEN;
    if (flags & window_flag::Minimized) windowFlags |= SDL_WINDOW_MINIMIZED;
    if (flags & window_flag::Maximized) windowFlags |= SDL_WINDOW_MAXIMIZED;
    if (flags & window_flag::AlwaysOnTop) windowFlags |= SDL_WINDOW_ALWAYS_ON_TOP;

    if (flags & window_flag::Hardware) {
        int samples = (flags & window_flag::Antialias4) ? 4 : (flags & window_flag::Antialias2) ? 2 : 0;
        // Without multisampling when the driver refuses it, then on the software path.
        if (!createGl(width, height, windowFlags, flags, title, samples) && samples > 0)
            createGl(width, height, windowFlags, flags, title, 0);
    }
    if (!window_) {
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   windowFlags);
        if (window_) SDL_SetWindowMaximumSize(window_, kLargestSide, kLargestSide);
    }
    if (!window_) {
        runtime::native::setFailure(std::string("SDL could not open the window: ") + SDL_GetError());
        return;
    }
    ++windowCount();
    lost_windows::watch(window_);
    // Text input stays off until a text field asks for it.
    SDL_StopTextInput();
}

bool NativeWindow::createGl(int32_t width, int32_t height, Uint32 windowFlags, int32_t flags,
                            const std::string& title, int samples) {
    native_window_detail::setGlAttributes(flags, samples);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, windowFlags | SDL_WINDOW_OPENGL);
    if (!window) {
        runtime::native::setFailure(std::string("SDL could not open the window: ") + SDL_GetError());
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        runtime::native::setFailure(std::string("SDL could not make an OpenGL ES context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    window_ = window;
    context_ = context;
    SDL_GL_SetSwapInterval((flags & window_flag::Vsync) ? 1 : 0);
    capToDrawable();
    return true;
}

// A drawing surface larger than the context can draw takes the driver down (a window stretched
// to 32767 pixels crashes the rasteriser), so the window never grows past what GL reports: SDL
// holds it to that size from here on, and the window system is told so.
void NativeWindow::capToDrawable() {
    GLint renderbuffer = 0;
    std::array<GLint, 2> viewport{};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport.data());
    if (renderbuffer <= 0 || viewport[0] <= 0 || viewport[1] <= 0) return;
    // The limits are in pixels; the window's size is in the desktop's units.
    const double pixelsPerUnit = std::max(scale(), 1.0);
    const auto widthCap = static_cast<int>(std::min(renderbuffer, viewport[0]) / pixelsPerUnit);
    const auto heightCap = static_cast<int>(std::min(renderbuffer, viewport[1]) / pixelsPerUnit);
    SDL_SetWindowMaximumSize(window_, widthCap, heightCap);
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width > widthCap || height > heightCap)
        SDL_SetWindowSize(window_, std::min(width, widthCap), std::min(height, heightCap));
}

void capWindowSize(uint32_t windowID, int32_t& width, int32_t& height) {
    SDL_Window* window = SDL_GetWindowFromID(windowID);
    if (!window) return;
    int widthCap = 0, heightCap = 0;
    SDL_GetWindowMaximumSize(window, &widthCap, &heightCap);
    const bool wide = widthCap > 0 && width > widthCap;
    const bool tall = heightCap > 0 && height > heightCap;
    if (!wide && !tall) return;
    if (wide) width = widthCap;
    if (tall) height = heightCap;
    // SDL's own bookkeeping already took the outside size; the window system is told to undo it.
    SDL_SetWindowSize(window, width, height);
}

NativeWindow::~NativeWindow() { close(); }

void NativeWindow::close() {
    if (!window_) return;
    unlock();
    dropFrameFences();
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    lost_windows::closed(window_);
    context_ = nullptr;
    window_ = nullptr;
    --native_window_detail::windowCount();
}

void NativeWindow::makeCurrent() {
    if (context_ && !lost_windows::lost(window_)) SDL_GL_MakeCurrent(window_, context_);
}

void NativeWindow::flip() {
    // Another program destroyed it: there is nothing to show the frame on, and its close is on
    // its way.
    if (!window_ || lost_windows::lost(window_)) return;
    if (context_) {
        SDL_GL_SwapWindow(window_);
        paceFrames();
    } else {
        SDL_UpdateWindowSurface(window_);
    }
}

// A swap on a surface that is never shown (the offscreen driver's) returns at once, and a software
// driver queues frame after frame behind it: the picture lags the program by as many frames as the
// driver keeps (dozens), and the first upload into a texture one of them still reads waits for all
// of them. Waiting for the last frame once the next has been drawn keeps one frame in flight: the
// program still prepares a frame while the driver draws the last, and an upload waits for that one
// alone. Where the swap itself waits, the fence has already passed.
constexpr GLuint64 kFenceWaitNs = 2'000'000'000;

void NativeWindow::paceFrames() {
    const auto& gl = native_window_detail::fenceCalls();
    if (!gl.fenceSync) return;
    GLsync fence = gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) return;
    frameFences_[(oldestFence_ + fenceCount_) % frameFences_.size()] = fence;
    ++fenceCount_;
    while (fenceCount_ > kFramesInFlight) {
        auto* oldest = static_cast<GLsync>(frameFences_[oldestFence_]);
        frameFences_[oldestFence_] = nullptr;
        oldestFence_ = (oldestFence_ + 1) % frameFences_.size();
        --fenceCount_;
        // Bounded, so that a lost context cannot hang the loop.
        gl.clientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
        gl.deleteSync(oldest);
    }
}

void NativeWindow::dropFrameFences() {
    if (fenceCount_ == 0) return;
    const auto& gl = native_window_detail::fenceCalls();
    if (context_ && gl.deleteSync) SDL_GL_MakeCurrent(window_, context_);
    for (void*& fence : frameFences_) {
        if (fence && context_ && gl.deleteSync) gl.deleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
    oldestFence_ = fenceCount_ = 0;
}

SDL_Surface* NativeWindow::lock() {
    if (!window_) return runtime::native::failed("the window is closed");
    if (context_) return runtime::native::failed("the window draws through OpenGL, it has no pixel buffer");
    if (locked_) return locked_;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || SDL_LockSurface(surface) != 0)
        return runtime::native::failed(std::string("SDL could not lock the window's pixels: ") + SDL_GetError());
    locked_ = surface;
    runtime::native::recordBlock(surface->pixels, static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
    return surface;
}

void NativeWindow::unlock() {
    if (!locked_) return;
    runtime::native::forgetBlock(locked_->pixels);
    SDL_UnlockSurface(locked_);
    locked_ = nullptr;
}

double NativeWindow::scale() const {
    if (!window_) return 1;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (context_) {
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
    } else {
        dw = w;
    }
    return w > 0 && dw > 0 ? static_cast<double>(dw) / w : 1;
}

int openWindowCount() { return native_window_detail::windowCount(); }

bool cursorHidden(int32_t id) { return id == runtime::native::code(runtime::native::CursorId::Hidden); }

SDL_SystemCursor systemCursorFor(int32_t id) {
    using C = runtime::native::CursorId;
    switch (static_cast<C>(id)) {
        case C::Crosshair: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case C::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
        case C::Pointer: return SDL_SYSTEM_CURSOR_HAND;
        case C::ResizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
        case C::ResizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
        case C::ResizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case C::ResizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case C::Text: return SDL_SYSTEM_CURSOR_IBEAM;
        case C::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case C::WaitArrow: return SDL_SYSTEM_CURSOR_WAITARROW;
        default: return SDL_SYSTEM_CURSOR_ARROW;  // arrow, default and anything unknown
    }
}

namespace {
namespace native_window_entries_detail {

using runtime::Value;

NativeWindow* windowOf(const Value& handle) {
    auto* w = dynamic_cast<NativeWindow*>(handle.asObject().get());
    return w && w->sdlWindow() ? w : nullptr;
}

Value windowCreate(const Value& application, int32_t width, int32_t height, int32_t flags, const std::string& title) {
    if (!dynamic_cast<app::Application*>(application.asObject().get()))
        return runtime::native::failed("the application handle is not a native application");
    if (width < 0 || height < 0) return runtime::native::failed("the size is negative");
    auto window = runtime::make<NativeWindow>(width, height, flags, title);
    if (!window->sdlWindow()) return nullptr;  // the reason is recorded where SDL failed
    return Value(window);
}

void windowClose(const Value& handle) {
    if (auto* w = windowOf(handle)) w->close();
}

void windowContextFlip(const Value& handle) {
    if (auto* w = windowOf(handle)) w->flip();
}

Value windowContextLock(const Value& handle) {
    auto* w = windowOf(handle);
    SDL_Surface* surface = w ? w->lock() : nullptr;
    if (!surface) return {};
    Value lock = Value::object();
    lock.setField("pixels", static_cast<double>(reinterpret_cast<uintptr_t>(surface->pixels)));
    lock.setField("width", surface->w);
    lock.setField("height", surface->h);
    lock.setField("pitch", surface->pitch);
    return lock;
}

void windowContextMakeCurrent(const Value& handle) {
    if (auto* w = windowOf(handle)) w->makeCurrent();
}

void windowContextUnlock(const Value& handle) {
    if (auto* w = windowOf(handle)) w->unlock();
}

Value windowGetContextType(const Value& handle) {
    auto* w = windowOf(handle);
    if (!w) return {};
    return Value(w->hardware() ? "opengl" : "software");
}

int32_t windowGetHeight(const Value& handle) {
    int h = 0;
    if (auto* w = windowOf(handle)) SDL_GetWindowSize(w->sdlWindow(), nullptr, &h);
    return h;
}

int32_t windowGetWidth(const Value& handle) {
    int width = 0;
    if (auto* w = windowOf(handle)) SDL_GetWindowSize(w->sdlWindow(), &width, nullptr);
    return width;
}

int32_t windowGetId(const Value& handle) {
    auto* w = windowOf(handle);
    return w ? static_cast<int32_t>(SDL_GetWindowID(w->sdlWindow())) : -1;
}

double windowGetScale(const Value& handle) {
    auto* w = windowOf(handle);
    return w ? w->scale() : 1;
}

// Why another program's doing ended the window, for the layer above to say; null for a window
// not lost.
Value windowLostReason(const Value& handle) {
    auto* w = windowOf(handle);
    const std::string reason = w ? lost_windows::lostTo(w->sdlWindow()) : std::string();
    return reason.empty() ? Value() : Value(reason);
}

int32_t windowGetX(const Value& handle) {
    int x = 0;
    if (auto* w = windowOf(handle)) SDL_GetWindowPosition(w->sdlWindow(), &x, nullptr);
    return x;
}

int32_t windowGetY(const Value& handle) {
    int y = 0;
    if (auto* w = windowOf(handle)) SDL_GetWindowPosition(w->sdlWindow(), nullptr, &y);
    return y;
}

void windowSetCursor(const Value& handle, int32_t id) {
    if (!windowOf(handle)) return;
    if (cursorHidden(id)) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    static std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors{};
    SDL_SystemCursor kind = systemCursorFor(id);
    if (!cursors[kind]) cursors[kind] = SDL_CreateSystemCursor(kind);
    if (cursors[kind]) SDL_SetCursor(cursors[kind]);
    SDL_ShowCursor(SDL_ENABLE);
}

bool windowSetFullscreen(const Value& handle, bool fullscreen) {
    auto* w = windowOf(handle);
    if (!w) return false;
    SDL_SetWindowFullscreen(w->sdlWindow(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return (SDL_GetWindowFlags(w->sdlWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void windowSetTextInputEnabled(const Value& handle, bool enabled) {
    if (!windowOf(handle)) return;
    if (enabled) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void windowSetTextInputRect(const Value& handle, const Value& rect) {
    if (!windowOf(handle) || !rect.isObject()) return;
    SDL_Rect r{runtime::native::valField(rect, "x").toInt32(), runtime::native::valField(rect, "y").toInt32(),
               runtime::native::valField(rect, "width").toInt32(), runtime::native::valField(rect, "height").toInt32()};
    SDL_SetTextInputRect(&r);
}

NATIVE_ENTRY(wren_window_close, windowClose);
NATIVE_ENTRY(wren_window_context_flip, windowContextFlip);
NATIVE_ENTRY(wren_window_context_lock, windowContextLock);
NATIVE_ENTRY(wren_window_context_make_current, windowContextMakeCurrent);
NATIVE_ENTRY(wren_window_context_unlock, windowContextUnlock);
NATIVE_ENTRY(wren_window_create, windowCreate);
NATIVE_ENTRY(wren_window_get_context_type, windowGetContextType);
NATIVE_ENTRY(wren_window_get_height, windowGetHeight);
NATIVE_ENTRY(wren_window_get_id, windowGetId);
NATIVE_ENTRY(wren_window_get_scale, windowGetScale);
NATIVE_ENTRY(wren_window_get_width, windowGetWidth);
NATIVE_ENTRY(wren_window_get_x, windowGetX);
NATIVE_ENTRY(wren_window_get_y, windowGetY);
NATIVE_ENTRY(wren_window_lost_reason, windowLostReason);
NATIVE_ENTRY(wren_window_set_cursor, windowSetCursor);
NATIVE_ENTRY(wren_window_set_fullscreen, windowSetFullscreen);
NATIVE_ENTRY(wren_window_set_text_input_enabled, windowSetTextInputEnabled);
NATIVE_ENTRY(wren_window_set_text_input_rect, windowSetTextInputRect);

}  // namespace native_window_entries_detail
}  // namespace

}  // namespace native::window

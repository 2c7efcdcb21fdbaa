// A native window: an SDL window with an OpenGL ES context (depth and stencil as asked), or, on
// the software path, SDL's window surface that the program draws into through a pixel lock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <array>
#include <string>

#include "runtime/NativeCodes.h"
#include "runtime/Object.h"

namespace native::window {

class NativeWindow : public runtime::Object {
public:
    // SDL refuses to make a window with a longer side.
    static constexpr int32_t kLargestSide = 16384;

    // Null window when SDL cannot make one; see sdlWindow(). A side longer than kLargestSide,
    // or than the GL context draws, is held to that.
    NativeWindow(int32_t width, int32_t height, int32_t flags, const std::string& title);
    ~NativeWindow() override;

    void close();
    [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }
    [[nodiscard]] bool hardware() const { return context_ != nullptr; }

    void makeCurrent();
    void flip();
    // The software path's pixels; null when there is no surface to lock.
    [[nodiscard]] SDL_Surface* lock();
    void unlock();
    [[nodiscard]] double scale() const;

private:
    bool createGl(int32_t width, int32_t height, Uint32 windowFlags, int32_t flags, const std::string& title,
                  int samples);
    // Holds the program back while more than kFramesInFlight swapped frames are still being
    // drawn, as a window's swap chain does; see flip().
    void paceFrames();
    void capToDrawable();
    void dropFrameFences();

    static constexpr size_t kFramesInFlight = 1;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_Surface* locked_ = nullptr;
    // One GL fence per swapped frame that may still be drawing, oldest first: a fixed ring, so
    // that a frame allocates nothing.
    std::array<void*, kFramesInFlight + 1> frameFences_{};
    size_t oldestFence_ = 0;
    size_t fenceCount_ = 0;
};

[[nodiscard]] int openWindowCount();

// A size the window was given from outside (the window system, the user dragging its edge) held
// to what the window's GL context can draw, or a software window to kLargestSide; a window that
// got more is shrunk back to that.
void capWindowSize(uint32_t windowID, int32_t& width, int32_t& height);

// The SDL cursor shown for a program cursor id; nothing for 0 (hidden cursor).
[[nodiscard]] bool cursorHidden(int32_t id);
[[nodiscard]] SDL_SystemCursor systemCursorFor(int32_t id);

}  // namespace native::window

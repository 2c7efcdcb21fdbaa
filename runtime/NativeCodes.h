// The codes that both sides of the native seam read the same way: the `type` of each event
// record, the flag word a window is made with, the cursor numbers and the largest picture. The
// native layer writes them and the layers above switch on them, both from this one list.
#pragma once

#include <cstdint>

#include "runtime/ImageLimit.h"

namespace runtime::native {

enum class ApplicationEventType : int32_t { Update = 0 };
enum class ClipboardEventType : int32_t { Update = 0 };
enum class DropEventType : int32_t { DropFile = 0 };
enum class GamepadEventType : int32_t { AxisMove = 0, ButtonDown = 1, ButtonUp = 2, Connect = 3, Disconnect = 4 };
enum class JoystickEventType : int32_t {
    AxisMove = 0,
    HatMove = 1,
    TrackballMove = 2,
    ButtonDown = 3,
    ButtonUp = 4,
    Connect = 5,
    Disconnect = 6,
};
enum class KeyEventType : int32_t { KeyDown = 0, KeyUp = 1 };
enum class MouseEventType : int32_t { MouseDown = 0, MouseUp = 1, MouseMove = 2, MouseWheel = 3 };
enum class RenderEventType : int32_t { Render = 0, RenderContextLost = 1, RenderContextRestored = 2 };
enum class TextEventType : int32_t { Input = 0, Edit = 1 };
enum class TouchEventType : int32_t { TouchStart = 0, TouchEnd = 1, TouchMove = 2 };
enum class WindowEventType : int32_t {
    Activate = 0,
    Close = 1,
    Deactivate = 2,
    Enter = 3,
    Expose = 4,
    FocusIn = 5,
    FocusOut = 6,
    Leave = 7,
    Maximize = 8,
    Minimize = 9,
    Move = 10,
    Resize = 11,
    Restore = 12,
    Show = 13,
    Hide = 14,
};

// The bits of the flag word `wren_window_create` takes.
namespace window_flag {
inline constexpr int32_t Fullscreen = 0x1;
inline constexpr int32_t Borderless = 0x2;
inline constexpr int32_t Resizable = 0x4;
inline constexpr int32_t Hardware = 0x8;
inline constexpr int32_t Vsync = 0x10;
inline constexpr int32_t Antialias2 = 0x20;
inline constexpr int32_t Antialias4 = 0x40;
inline constexpr int32_t DepthBuffer = 0x200;
inline constexpr int32_t StencilBuffer = 0x400;
inline constexpr int32_t AllowHighDpi = 0x800;
inline constexpr int32_t Hidden = 0x1000;
inline constexpr int32_t Minimized = 0x2000;
inline constexpr int32_t Maximized = 0x4000;
inline constexpr int32_t AlwaysOnTop = 0x8000;
inline constexpr int32_t ColorDepth32 = 0x10000;
}  // namespace window_flag

// The cursor numbers `wren_window_set_cursor` takes; Hidden hides the cursor.
enum class CursorId : int32_t {
    Hidden = 0,
    Arrow = 1,
    Crosshair = 2,
    Default = 3,
    Move = 4,
    Pointer = 5,
    ResizeNESW = 6,
    ResizeNS = 7,
    ResizeNWSE = 8,
    ResizeWE = 9,
    Text = 10,
    Wait = 11,
    WaitArrow = 12,
};

// The value a record's `type` field carries.
template <class E>
[[nodiscard]] constexpr int32_t code(E value) noexcept {
    return static_cast<int32_t>(value);
}

}  // namespace runtime::native

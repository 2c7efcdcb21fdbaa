#include "wren/ui/Window.h"

#include <algorithm>

#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/graphics/RenderContext.h"
#include "wren/math/Rectangle.h"
#include "wren/ui/Gamepad.h"
#include "runtime/ClassInfo.h"

namespace wren::ui {

RUNTIME_REGISTER_CLASS(Window, "wren.ui.Window", runtime::Object) {
    // Only the application that holds this window can be named: any other could go first.
    c.field("application", [](Window& w) { return runtime::Value(w.application.get()); },
            [](Window& w, const runtime::Value& v) {
                const runtime::Ref<app::Application> application = v.as<app::Application>();
                const bool holds = application && std::any_of(application->__windows.begin(), application->__windows.end(),
                                                              [&w](const auto& held) { return held.get() == &w; });
                w.application = holds ? application.get() : nullptr;
            })
        .field("context", &Window::context)
        .field("id", &Window::id)
        .field("onActivate", &Window::onActivate)
        .field("onClose", &Window::onClose)
        .field("onDeactivate", &Window::onDeactivate)
        .field("onDropFile", &Window::onDropFile)
        .field("onEnter", &Window::onEnter)
        .field("onExpose", &Window::onExpose)
        .field("onFocusIn", &Window::onFocusIn)
        .field("onFocusOut", &Window::onFocusOut)
        .field("onFullscreen", &Window::onFullscreen)
        .field("onHide", &Window::onHide)
        .field("onKeyDown", &Window::onKeyDown)
        .field("onKeyUp", &Window::onKeyUp)
        .field("onLeave", &Window::onLeave)
        .field("onMaximize", &Window::onMaximize)
        .field("onMinimize", &Window::onMinimize)
        .field("onMouseDown", &Window::onMouseDown)
        .field("onMouseMove", &Window::onMouseMove)
        .field("onMouseMoveRelative", &Window::onMouseMoveRelative)
        .field("onMouseUp", &Window::onMouseUp)
        .field("onMouseWheel", &Window::onMouseWheel)
        .field("onMove", &Window::onMove)
        .field("onRender", &Window::onRender)
        .field("onRenderContextLost", &Window::onRenderContextLost)
        .field("onRenderContextRestored", &Window::onRenderContextRestored)
        .field("onResize", &Window::onResize)
        .field("onRestore", &Window::onRestore)
        .field("onShow", &Window::onShow)
        .field("onTextEdit", &Window::onTextEdit)
        .field("onTextInput", &Window::onTextInput)
        .field("parameters", &Window::parameters)
        .field("stage", &Window::stage)
        .field("clickCount", &Window::clickCount)
        .field("__attributes", &Window::__attributes)
        .field("__backend", &Window::__backend)
        .field("__fullscreen", &Window::__fullscreen)
        .field("__height", &Window::__height)
        .field("__hidden", &Window::__hidden)
        .field("__maximized", &Window::__maximized)
        .field("__minimized", &Window::__minimized)
        .field("__scale", &Window::__scale)
        .field("__title", &Window::__title)
        .field("__width", &Window::__width)
        .field("__x", &Window::__x)
        .field("__y", &Window::__y)
        .method("close", &Window::close)
        .method("set_cursor", &Window::set_cursor)
        .method("set_fullscreen", &Window::set_fullscreen)
        .method("setTextInputRect", &Window::setTextInputRect, runtime::mayBeNull<0>);
}

const std::vector<std::string>& Window::gamepadMappings_() {
    // Our own controller layouts in the game-controller mapping format, one per known device.
    static const std::vector<std::string> mappings{
        "8f0e1200000000000000504944564944,Acme,platform:Windows,x:b2,a:b0,b:b1,y:b3,back:b8,start:b9,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,dpup:h0.1,leftshoulder:b4,lefttrigger:b5,rightshoulder:b6,righttrigger:b7,leftstick:b10,rightstick:b11,leftx:a0,lefty:a1,rightx:a3,righty:a2",
        "341a3608000000000000504944564944,Afterglow PS3 Controller,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "ffff0000000000000000504944564944,GameStop Gamepad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "6d0416c2000000000000504944564944,Generic DirectInput Controller,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "0d0f6e00000000000000504944564944,HORIPAD 4,a:b1,b:b2,y:b3,x:b0,start:b9,guide:b12,back:b13,leftstick:b10,rightstick:b11,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,righty:a5,lefttrigger:a3,righttrigger:a4,platform:Windows",
        "6d0419c2000000000000504944564944,Logitech F710 Gamepad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "88880803000000000000504944564944,PS3 Controller,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "4c056802000000000000504944564944,PS3 Controller,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "25090500000000000000504944564944,PS3 DualShock,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "4c05c405000000000000504944564944,Sony DualShock 4,a:b1,b:b2,y:b3,x:b0,start:b9,guide:b12,back:b13,leftstick:b10,rightstick:b11,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,righty:a5,lefttrigger:a3,righttrigger:a4,platform:Windows",
        "4c05cc09000000000000504944564944,Sony DualShock 4,a:b1,b:b2,y:b3,x:b0,start:b9,guide:b12,back:b13,leftstick:b10,rightstick:b11,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,righty:a5,lefttrigger:a3,righttrigger:a4,platform:Windows",
        "4c05a00b000000000000504944564944,Sony DualShock 4 Wireless Adaptor,a:b1,b:b2,y:b3,x:b0,start:b9,guide:b12,back:b13,leftstick:b10,rightstick:b11,leftshoulder:b4,rightshoulder:b5,dpup:h0.1,dpleft:h0.8,dpdown:h0.4,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,righty:a5,lefttrigger:a3,righttrigger:a4,platform:Windows",
        "6d0418c2000000000000504944564944,Logitech RumblePad 2 USB,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "36280100000000000000504944564944,OUYA Controller,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "4f0400b3000000000000504944564944,Thrustmaster Firestorm Dual Power,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "00f00300000000000000504944564944,Retro-style USB Pad,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "00f0f100000000000000504944564944,Retro-style USB Port Adapter,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "28040140000000000000504944564944,GamePad Pro USB,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "ff113133000000000000504944564944,SVEN X-PAD,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "8f0e0300000000000000504944564944,Piranha xtreme,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "8f0e0d31000000000000504944564944,Multilaser JS071 USB,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "10080300000000000000504944564944,PS2 USB,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "79000600000000000000504944564944,G-Shark GS-GP702,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "4b12014d000000000000504944564944,NYKO AIRFLO,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "d6206dca000000000000504944564944,PowerA Pro Ex,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "a3060cff000000000000504944564944,Saitek P2500,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "4f0415b3000000000000504944564944,Thrustmaster Dual Analog 3.2,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "6f0e1e01000000000000504944564944,Rock Candy Gamepad for PS3,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "83056020000000000000504944564944,iBuffalo USB 2-axis 8-button Gamepad,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "10080100000000000000504944564944,PS1 USB,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "49190204000000000000504944564944,Ipega PG-9023,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "4f0423b3000000000000504944564944,Dual Trigger 3-in-1,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "0d0f4900000000000000504944564944,Hatsune Miku Sho Controller,a:b2,b:b1,x:b3,y:b0,leftshoulder:b6,rightshoulder:b7,lefttrigger:b4,righttrigger:b5,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3,righty:a2,platform:Windows",
        "79004318000000000000504944564944,Mayflash GameCube Controller Adapter,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "79000018000000000000504944564944,Mayflash WiiU Pro Game Controller Adapter (DInput),a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "2509e803000000000000504944564944,Mayflash Wii Classic Controller,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "300f1001000000000000504944564944,Saitek P480 Rumble Pad,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "10280900000000000000504944564944,8Bitdo SFC30 GamePad,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "63252305000000000000504944564944,USB Vibration Joystick (BM),a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "20380900000000000000504944564944,8Bitdo NES30 PRO Wireless,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "02200090000000000000504944564944,8Bitdo NES30 PRO USB,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "ff113133000000000000504944564944,Gembird JPD-DualForce,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "341a0108000000000000504944564944,EXEQ RF USB Gamepad 8206,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "c0111352000000000000504944564944,Battalife Joystick,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows",
        "100801e5000000000000504944564944,NEXT Classic USB Game Controller,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,start:b9,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,platform:Windows",
        "79000600000000000000504944564944,NGS Phantom,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,back:b8,start:b9,leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,platform:Windows"
    };
    return mappings;
}

Window::Window(app::Application* application, runtime::Value attributes)
    : application(application),
      onActivate(runtime::make<app::_Event_Void_Void>()),
      onClose(runtime::make<app::_Event_Void_Void>()),
      onDeactivate(runtime::make<app::_Event_Void_Void>()),
      onDropFile(runtime::make<app::_Event_String_Void>()),
      onEnter(runtime::make<app::_Event_Void_Void>()),
      onExpose(runtime::make<app::_Event_Void_Void>()),
      onFocusIn(runtime::make<app::_Event_Void_Void>()),
      onFocusOut(runtime::make<app::_Event_Void_Void>()),
      onFullscreen(runtime::make<app::_Event_Void_Void>()),
      onHide(runtime::make<app::_Event_Void_Void>()),
      onKeyDown(runtime::make<app::_Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void>()),
      onKeyUp(runtime::make<app::_Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void>()),
      onLeave(runtime::make<app::_Event_Void_Void>()),
      onMaximize(runtime::make<app::_Event_Void_Void>()),
      onMinimize(runtime::make<app::_Event_Void_Void>()),
      onMouseDown(runtime::make<app::_Event_Float_Float_wren_ui_MouseButton_Void>()),
      onMouseMove(runtime::make<app::_Event_Float_Float_Void>()),
      onMouseMoveRelative(runtime::make<app::_Event_Float_Float_Void>()),
      onMouseUp(runtime::make<app::_Event_Float_Float_Int_Void>()),
      onMouseWheel(runtime::make<app::_Event_Float_Float_wren_ui_MouseWheelMode_Void>()),
      onMove(runtime::make<app::_Event_Float_Float_Void>()),
      onRender(runtime::make<app::_Event_wren_graphics_RenderContext_Void>()),
      onRenderContextLost(runtime::make<app::_Event_Void_Void>()),
      onRenderContextRestored(runtime::make<app::_Event_wren_graphics_RenderContext_Void>()),
      onResize(runtime::make<app::_Event_Int_Int_Void>()),
      onRestore(runtime::make<app::_Event_Void_Void>()),
      onShow(runtime::make<app::_Event_Void_Void>()),
      onTextEdit(runtime::make<app::_Event_String_Int_Int_Void>()),
      onTextInput(runtime::make<app::_Event_String_Void>()) {
    __attributes = attributes.isNull() ? runtime::Value::object() : attributes;
    if (__attributes.hasField("parameters")) parameters = __attributes.field("parameters");
    if (__attributes.hasField("title")) __title = __attributes.field("title").toString();
    __backend = runtime::make<_internal::backend::native::NativeWindow>(this);
    Gamepad::addMappings(gamepadMappings_());
}

Window::~Window() = default;

void Window::close() { __backend->close(); }

OptionalCursor Window::set_cursor(OptionalCursor value) { return __backend->setCursor(value); }

bool Window::set_fullscreen(bool value) {
    __fullscreen = __backend->setFullscreen(value);
    return __fullscreen;
}

runtime::Ref<math::Rectangle> Window::setTextInputRect(const runtime::Ref<math::Rectangle>& rect) {
    return __backend->setTextInputRect(rect);
}

}  // namespace wren::ui

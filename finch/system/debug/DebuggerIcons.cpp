#include "finch/system/debug/DebuggerIcons.h"
#include "finch/system/debug/_FinDebugger/DebuggerIcons.h"
#include "finch/system/debug/_Window/GraphicWindowHandle.h"

#include "heron/display/DisplayObject.h"
#include "runtime/ClassInfo.h"

namespace {

template <class T>
void describeDebuggerIcon(runtime::ClassBuilder<T>& c) {
    c.constructor([](runtime::Args a) {
        return runtime::make<T>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1), runtime::argOr(a, 2, true),
                                runtime::argOr(a, 3, 0xFFFFFFFFu));
    });
}

}  // namespace

RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicCloseButton, "finch.system.debug.GraphicCloseButton",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicInteractive, "finch.system.debug.GraphicInteractive",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicArrowLeft, "finch.system.debug.GraphicArrowLeft",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicArrowRight, "finch.system.debug.GraphicArrowRight",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicWatch, "finch.system.debug.GraphicWatch",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicBitmapLog, "finch.system.debug.GraphicBitmapLog",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicLog, "finch.system.debug.GraphicLog", heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicStats, "finch.system.debug.GraphicStats",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::GraphicConsole, "finch.system.debug.GraphicConsole",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::_FinDebugger::GraphicDrawDebug,
                       "finch.system.debug._FinDebugger.GraphicDrawDebug", heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::_FinDebugger::GraphicFinch, "finch.system.debug._FinDebugger.GraphicFinch",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::_Window::GraphicWindowHandle, "finch.system.debug._Window.GraphicWindowHandle",
                       heron::display::BitmapData) {
    describeDebuggerIcon(c);
}

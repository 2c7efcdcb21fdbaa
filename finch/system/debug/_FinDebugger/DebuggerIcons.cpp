#include "finch/system/debug/_FinDebugger/DebuggerIcons.h"

#include "runtime/ClassInfo.h"

namespace {

template <class T>
void describeToolbarIcon(runtime::ClassBuilder<T>& c) {
    c.constructor([](runtime::Args a) {
        return runtime::make<T>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1), runtime::argOr(a, 2, true),
                                runtime::argOr(a, 3, 0xFFFFFFFFu));
    });
}

}  // namespace

RUNTIME_REGISTER_CLASS(finch::system::debug::_FinDebugger::GraphicDrawDebug,
                       "finch.system.debug._FinDebugger.GraphicDrawDebug", heron::display::BitmapData) {
    describeToolbarIcon(c);
}
RUNTIME_REGISTER_CLASS(finch::system::debug::_FinDebugger::GraphicFinch, "finch.system.debug._FinDebugger.GraphicFinch",
                       heron::display::BitmapData) {
    describeToolbarIcon(c);
}

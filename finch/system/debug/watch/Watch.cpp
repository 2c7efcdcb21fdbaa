#include "finch/system/debug/watch/Watch.h"

#include "finch/system/debug/FinDebugger.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace {

// The window's eight arguments with its defaults.
template <class T>
runtime::Ref<T> makeWindow(runtime::Args a) {
    using runtime::Value;
    return runtime::make<T>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, Value()).as<heron::display::BitmapData>(),
                            runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 0.0), runtime::argOr(a, 4, true),
                            runtime::argOr(a, 5, Value()).as<heron::geom::Rectangle>(), runtime::argOr(a, 6, false),
                            runtime::argOr(a, 7, true));
}

}  // namespace

RUNTIME_REGISTER_CLASS(finch::system::debug::watch::Watch, "finch.system.debug.watch.Watch", finch::system::debug::Window) {
    c.constructor([](runtime::Args a) { return makeWindow<finch::system::debug::watch::Watch>(a); });
}
RUNTIME_REGISTER_CLASS(finch::system::debug::watch::Tracker, "finch.system.debug.watch.Tracker",
                       finch::system::debug::watch::Watch) {
    c.constructor([](runtime::Args a) { return makeWindow<finch::system::debug::watch::Tracker>(a); });
}
RUNTIME_REGISTER_CLASS(finch::system::debug::FinDebugger, "finch.system.debug.FinDebugger", heron::display::Sprite) {
    c.constructor([](runtime::Args) { return runtime::make<finch::system::debug::FinDebugger>(); });
}

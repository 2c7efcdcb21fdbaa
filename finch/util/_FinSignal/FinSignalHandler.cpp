#include "finch/util/_FinSignal/FinSignalHandler.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinSignalHandler, "finch.util._FinSignal.FinSignalHandler", runtime::Object) {
    using finch::util::_FinSignal::FinSignalHandler;
    using runtime::Args;
    using runtime::Value;
    c.field("listener", &FinSignalHandler::listener).field("dispatchOnce", &FinSignalHandler::dispatchOnce);
    c.method("destroy", &FinSignalHandler::destroy);
    c.constructor([](Args a) {
        return runtime::make<FinSignalHandler>(runtime::arg<runtime::Value>(a, 0).as<runtime::FunctionObject>(), runtime::arg<bool>(a, 1));
    });
}

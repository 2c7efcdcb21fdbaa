#include "finch/util/_FinSignal/FinSignalHandler.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinSignalHandler, "finch.util._FinSignal.FinSignalHandler", runtime::Object) {
    using finch::util::_FinSignal::FinSignalHandler;
    using runtime::Args;
    using runtime::Value;
    c.field("listener", &FinSignalHandler::listener).field("dispatchOnce", &FinSignalHandler::dispatchOnce);
    c.method("destroy", &FinSignalHandler::destroy);
    c.constructor([](Args a) {
        return runtime::make<FinSignalHandler>(runtime::argOr<runtime::Ref<runtime::FunctionObject>>(a, 0, nullptr),
                                               runtime::arg<bool>(a, 1));
    });
}

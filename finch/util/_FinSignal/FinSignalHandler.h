// One registration of a signal: the listener and whether it goes after its first call. A handler
// that a signal removes is destroyed, so a caller that kept it sees a null listener from then on.
#pragma once

#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::util::_FinSignal {

class FinSignalHandler : public runtime::Object, public IFinDestroyable {
    RUNTIME_CLASS(FinSignalHandler);

    FinSignalHandler(runtime::Ref<runtime::FunctionObject> listener, bool dispatchOnce)
        : listener(std::move(listener)), dispatchOnce(dispatchOnce) {}

    void destroy() override { listener = nullptr; }

    [[nodiscard]] bool isListener(const runtime::DynamicFunction& fn) const { return listener && listener->function == fn; }

    // Held by reference, so that a pass keeps the function it is running alive while the handler
    // is destroyed under it.
    runtime::Ref<runtime::FunctionObject> listener;
    bool dispatchOnce = false;
};

}  // namespace finch::util::_FinSignal

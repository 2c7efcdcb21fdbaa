// Signals: typed listener lists that their owner dispatches with 0 to 3 values. Listeners are
// called in registration order; a listener may add and remove listeners while a pass runs:
// additions are reached in the same pass, removals wait for its end. Listeners are the same when
// they are equal function values (the same static function, the same method of the same object,
// the same closure), so a method bound twice is one registration.
//
// FinSignal0..3 differ only in what `dispatch` passes on; each takes typed listeners besides the
// function values the base deals in (FinSignalOf holds that typed part once).
#pragma once

#include <utility>
#include <vector>

#include "finch/util/IFinDestroyable.h"
#include "finch/util/IFinSignal.h"
#include "finch/util/_FinSignal/FinSignalHandler.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::util::_FinSignal {

// A list of handlers held by reference, so that a pass can put a fresh list in place of a used
// one and the signal's release can drop it.
class FinSignalHandlerList : public runtime::Object {
public:
    std::vector<runtime::Ref<FinSignalHandler>> items;
};

class FinBaseSignal : public runtime::Object, public IFinSignal, public IFinDestroyable {
    RUNTIME_CLASS(FinBaseSignal);

    FinBaseSignal();

    // Null is ignored.
    void add(const runtime::DynamicFunction& listener);
    // The handler of `listener`, made when it has none. Throws when it is registered with the other
    // once flag.
    runtime::Ref<FinSignalHandler> registerListener(const runtime::DynamicFunction& listener, bool dispatchOnce);
    [[nodiscard]] runtime::Ref<FinSignalHandler> getHandler(const runtime::DynamicFunction& listener) const;
    // At once, or at the end of the running pass.
    void remove(const runtime::DynamicFunction& listener);
    void destroy() override;

    // Calls every listener with `values`; what the subclasses' dispatch routines run.
    void dispatchValues(runtime::Args values);

    // This signal's own dispatch routine, bound to it (it does not keep the signal alive).
    runtime::DynamicFunction dispatch;
    runtime::Ref<FinSignalHandlerList> handlers;
    runtime::Ref<FinSignalHandlerList> pendingRemove;
    bool processingListeners = false;

private:
    void removeHandlerNow(const runtime::Ref<FinSignalHandler>& handler);
};

// What FinSignal0..3 share: listeners typed by the values they take, kept as the function values
// the base deals in, and the signal's `dispatch` bound at construction. Its members are compiled
// once, in the source, for the four arities.
template <class... Params>
class FinSignalOf : public FinBaseSignal {
public:
    using Listener = runtime::Function<void(Params...)>;

    using FinBaseSignal::add;
    using FinBaseSignal::getHandler;
    using FinBaseSignal::registerListener;
    using FinBaseSignal::remove;
    void add(const Listener& listener);
    runtime::Ref<FinSignalHandler> registerListener(const Listener& listener, bool dispatchOnce);
    [[nodiscard]] runtime::Ref<FinSignalHandler> getHandler(const Listener& listener) const;
    void remove(const Listener& listener);

protected:
    FinSignalOf();
    // What the named dispatch routines run.
    void dispatchWith(Params... values);
};

extern template class FinSignalOf<>;
extern template class FinSignalOf<runtime::Value>;
extern template class FinSignalOf<runtime::Value, runtime::Value>;
extern template class FinSignalOf<runtime::Value, runtime::Value, runtime::Value>;

class FinSignal0 : public FinSignalOf<> {
    RUNTIME_CLASS(FinSignal0);
    void dispatch0() { dispatchWith(); }
};

class FinSignal1 : public FinSignalOf<runtime::Value> {
    RUNTIME_CLASS(FinSignal1);
    void dispatch1(runtime::Value value1) { dispatchWith(std::move(value1)); }
};

class FinSignal2 : public FinSignalOf<runtime::Value, runtime::Value> {
    RUNTIME_CLASS(FinSignal2);
    void dispatch2(runtime::Value value1, runtime::Value value2) { dispatchWith(std::move(value1), std::move(value2)); }
};

class FinSignal3 : public FinSignalOf<runtime::Value, runtime::Value, runtime::Value> {
    RUNTIME_CLASS(FinSignal3);
    void dispatch3(runtime::Value value1, runtime::Value value2, runtime::Value value3) {
        dispatchWith(std::move(value1), std::move(value2), std::move(value3));
    }
};

}  // namespace finch::util::_FinSignal

#include "finch/util/_FinSignal/FinBaseSignal.h"

#include <utility>

#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Weak.h"

namespace finch::util::_FinSignal {

namespace {

using runtime::Args;
using runtime::DynamicFunction;
using runtime::Ref;
using runtime::Value;

Value argAt(Args values, size_t i) { return i < values.size() ? values[i] : Value(); }

// Missing values reach a typed listener as null; values past its arity are not passed on.
template <class... Params, size_t... I>
void callTyped(const runtime::Function<void(Params...)>& f, [[maybe_unused]] Args values, std::index_sequence<I...>) {
    f(argAt(values, I)...);
}

// A typed listener as the function value the handlers keep; it compares as the typed one, so the
// same listener is found again however often it is converted.
template <class... Params>
DynamicFunction asListener(const runtime::Function<void(Params...)>& typed) {
    return DynamicFunction::sameAs(typed, [typed](Args values) {
        callTyped(typed, values, std::index_sequence_for<Params...>());
        return Value();
    });
}

// A key per arity that makes each signal's dispatch routine one method for function-value equality.
template <size_t Arity>
constexpr char dispatchKey = 0;

}  // namespace

FinBaseSignal::FinBaseSignal() : handlers(runtime::make<FinSignalHandlerList>()), pendingRemove(runtime::make<FinSignalHandlerList>()) {}

void FinBaseSignal::add(const DynamicFunction& listener) {
    if (listener) registerListener(listener, false);
}

Ref<FinSignalHandler> FinBaseSignal::registerListener(const DynamicFunction& listener, bool dispatchOnce) {
    Ref<FinSignalHandler> existing = getHandler(listener);
    if (existing) {
        if (existing->dispatchOnce == dispatchOnce) return existing;
        throw runtime::Exception("You cannot addOnce() then add() the same listener without removing the relationship first.");
    }
    auto handler = runtime::make<FinSignalHandler>(runtime::make<runtime::FunctionObject>(listener), dispatchOnce);
    handlers->items.push_back(handler);
    return handler;
}

Ref<FinSignalHandler> FinBaseSignal::getHandler(const DynamicFunction& listener) const {
    // A destroyed signal holds no listener: taking one off it, as an owner's end does, is nothing.
    if (!handlers) return nullptr;
    for (const Ref<FinSignalHandler>& handler : handlers->items) {
        if (handler->isListener(listener)) return handler;
    }
    return nullptr;
}

void FinBaseSignal::remove(const DynamicFunction& listener) {
    if (!listener) return;
    Ref<FinSignalHandler> handler = getHandler(listener);
    if (!handler) return;
    if (processingListeners) {
        pendingRemove->items.push_back(handler);
        return;
    }
    removeHandlerNow(handler);
}

void FinBaseSignal::removeHandlerNow(const Ref<FinSignalHandler>& handler) {
    auto& items = handlers->items;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (*it == handler) {
            items.erase(it);
            break;
        }
    }
    handler->destroy();
}

void FinBaseSignal::dispatchValues(Args values) {
    // A listener may destroy this signal; the pass then ends once that listener returns.
    Ref<FinBaseSignal> hold(this);
    processingListeners = true;
    for (size_t i = 0; i < handlers->items.size(); ++i) {
        Ref<FinSignalHandler> handler = handlers->items[i];
        Ref<runtime::FunctionObject> listener = handler->listener;
        if (!listener) runtime::throwNullFunction();
        listener->function(values);
        if (!handlers) {
            processingListeners = false;
            return;
        }
        if (handler->dispatchOnce) {
            if (processingListeners) pendingRemove->items.push_back(handler);
            else removeHandlerNow(handler);
        }
    }
    processingListeners = false;
    for (size_t i = 0; i < pendingRemove->items.size(); ++i) {
        Ref<FinSignalHandler> handler = pendingRemove->items[i];
        removeHandlerNow(handler);
    }
    // Only a list that was used is replaced, so a pass that removed nothing allocates nothing.
    if (!pendingRemove->items.empty()) pendingRemove = runtime::make<FinSignalHandlerList>();
}

void FinBaseSignal::destroy() {
    if (handlers) FinDestroyUtil::destroyArray(&handlers->items);
    handlers = nullptr;
    pendingRemove = nullptr;
}

template <class... Params>
FinSignalOf<Params...>::FinSignalOf() {
    // Read by name, the dispatch routine may be added to another signal and outlive this one.
    dispatch = DynamicFunction::keyedMethod(this, &dispatchKey<sizeof...(Params)>, [signal = runtime::Weak<FinBaseSignal>(this)](Args values) {
        if (const Ref<FinBaseSignal> alive = signal.lock()) alive->dispatchValues(values);
        return Value();
    });
}

template <class... Params>
void FinSignalOf<Params...>::add(const Listener& listener) {
    FinBaseSignal::add(asListener(listener));
}

template <class... Params>
Ref<FinSignalHandler> FinSignalOf<Params...>::registerListener(const Listener& listener, bool dispatchOnce) {
    return FinBaseSignal::registerListener(asListener(listener), dispatchOnce);
}

template <class... Params>
Ref<FinSignalHandler> FinSignalOf<Params...>::getHandler(const Listener& listener) const {
    return FinBaseSignal::getHandler(asListener(listener));
}

template <class... Params>
void FinSignalOf<Params...>::remove(const Listener& listener) {
    FinBaseSignal::remove(asListener(listener));
}

template <class... Params>
void FinSignalOf<Params...>::dispatchWith(Params... values) {
    if constexpr (sizeof...(Params) == 0) {
        dispatchValues({});
    } else {
        const Value array[] = {std::move(values)...};
        dispatchValues(array);
    }
}

template class FinSignalOf<>;
template class FinSignalOf<Value>;
template class FinSignalOf<Value, Value>;
template class FinSignalOf<Value, Value, Value>;

}  // namespace finch::util::_FinSignal

namespace {

using finch::util::_FinSignal::FinBaseSignal;
using finch::util::_FinSignal::FinSignalHandler;
using finch::util::_FinSignal::FinSignalHandlerList;

runtime::Value listValue(const runtime::Ref<FinSignalHandlerList>& list) {
    if (!list) return runtime::Value();
    return runtime::toValue(list->items);
}

runtime::Ref<FinSignalHandlerList> listFrom(const runtime::Value& v) {
    if (v.isNull()) return nullptr;
    auto list = runtime::make<FinSignalHandlerList>();
    for (auto& h : runtime::fromValue<std::vector<runtime::Ref<FinSignalHandler>>>(v)) {
        if (h) list->items.push_back(h);
    }
    return list;
}

}  // namespace

RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinBaseSignal, "finch.util._FinSignal.FinBaseSignal", runtime::Object) {
    using runtime::Args;
    using runtime::Value;
    c.field("dispatch", &FinBaseSignal::dispatch);
    c.field("handlers", [](FinBaseSignal& s) { return listValue(s.handlers); },
            [](FinBaseSignal& s, const Value& v) { s.handlers = listFrom(v); });
    c.field("pendingRemove", [](FinBaseSignal& s) { return listValue(s.pendingRemove); },
            [](FinBaseSignal& s, const Value& v) { s.pendingRemove = listFrom(v); });
    c.field("processingListeners", &FinBaseSignal::processingListeners);
    c.method("add", 1, [](FinBaseSignal& s, Args a) {
        s.add(runtime::arg<runtime::DynamicFunction>(a, 0));
        return Value();
    });
    c.method("registerListener", 2, [](FinBaseSignal& s, Args a) {
        return Value(s.registerListener(runtime::arg<runtime::DynamicFunction>(a, 0), runtime::arg<bool>(a, 1)));
    });
    c.method("getHandler", 1, [](FinBaseSignal& s, Args a) { return Value(s.getHandler(runtime::arg<runtime::DynamicFunction>(a, 0))); });
    c.method("remove", 1, [](FinBaseSignal& s, Args a) {
        s.remove(runtime::arg<runtime::DynamicFunction>(a, 0));
        return Value();
    });
    c.method("destroy", 0, [](FinBaseSignal& s, Args) {
        s.destroy();
        return Value();
    });
}

// A signal class adds only its named dispatch routine to what the base registers.
#define FIN_REGISTER_SIGNAL(Arity)                                                                               \
    RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinSignal##Arity, "finch.util._FinSignal.FinSignal" #Arity, \
                           finch::util::_FinSignal::FinBaseSignal) {                                             \
        c.method("dispatch" #Arity, &finch::util::_FinSignal::FinSignal##Arity::dispatch##Arity);               \
    }

FIN_REGISTER_SIGNAL(0)
FIN_REGISTER_SIGNAL(1)
FIN_REGISTER_SIGNAL(2)
FIN_REGISTER_SIGNAL(3)

#undef FIN_REGISTER_SIGNAL

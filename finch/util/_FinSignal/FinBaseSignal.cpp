#include "finch/util/_FinSignal/FinBaseSignal.h"

#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::util::_FinSignal {

namespace {

using runtime::Args;
using runtime::DynamicFunction;
using runtime::Ref;
using runtime::Value;

Value argAt(Args values, size_t i) { return i < values.size() ? values[i] : Value(); }

void callTyped(const FinSignal0::Listener& f, Args) { f(); }
void callTyped(const FinSignal1::Listener& f, Args v) { f(argAt(v, 0)); }
void callTyped(const FinSignal2::Listener& f, Args v) { f(argAt(v, 0), argAt(v, 1)); }
void callTyped(const FinSignal3::Listener& f, Args v) { f(argAt(v, 0), argAt(v, 1), argAt(v, 2)); }

// A typed listener as the function value the handlers keep; it compares as the typed one, so the
// same listener is found again however often it is converted.
template <class F>
DynamicFunction asListener(const F& typed) {
    return DynamicFunction::sameAs(typed, [typed](Args values) {
        callTyped(typed, values);
        return Value();
    });
}

// Keys that make each signal's dispatch routine one method for function-value equality.
constexpr char dispatchKey0 = 0, dispatchKey1 = 0, dispatchKey2 = 0, dispatchKey3 = 0;

template <class S, class Routine>
DynamicFunction boundRoutine(S* signal, const char* key, Routine routine) {
    return DynamicFunction::keyedMethod(signal, key, [signal, routine](Args values) {
        (signal->*routine)(values);
        return Value();
    });
}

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

FinSignal0::FinSignal0() { dispatch = boundRoutine(this, &dispatchKey0, &FinSignal0::dispatchValues); }
void FinSignal0::add(const Listener& listener) { FinBaseSignal::add(asListener(listener)); }
Ref<FinSignalHandler> FinSignal0::registerListener(const Listener& listener, bool dispatchOnce) {
    return FinBaseSignal::registerListener(asListener(listener), dispatchOnce);
}
Ref<FinSignalHandler> FinSignal0::getHandler(const Listener& listener) const { return FinBaseSignal::getHandler(asListener(listener)); }
void FinSignal0::remove(const Listener& listener) { FinBaseSignal::remove(asListener(listener)); }
void FinSignal0::dispatch0() { dispatchValues({}); }

FinSignal1::FinSignal1() { dispatch = boundRoutine(this, &dispatchKey1, &FinSignal1::dispatchValues); }
void FinSignal1::add(const Listener& listener) { FinBaseSignal::add(asListener(listener)); }
Ref<FinSignalHandler> FinSignal1::registerListener(const Listener& listener, bool dispatchOnce) {
    return FinBaseSignal::registerListener(asListener(listener), dispatchOnce);
}
Ref<FinSignalHandler> FinSignal1::getHandler(const Listener& listener) const { return FinBaseSignal::getHandler(asListener(listener)); }
void FinSignal1::remove(const Listener& listener) { FinBaseSignal::remove(asListener(listener)); }
void FinSignal1::dispatch1(Value value1) {
    const Value values[] = {std::move(value1)};
    dispatchValues(values);
}

FinSignal2::FinSignal2() { dispatch = boundRoutine(this, &dispatchKey2, &FinSignal2::dispatchValues); }
void FinSignal2::add(const Listener& listener) { FinBaseSignal::add(asListener(listener)); }
Ref<FinSignalHandler> FinSignal2::registerListener(const Listener& listener, bool dispatchOnce) {
    return FinBaseSignal::registerListener(asListener(listener), dispatchOnce);
}
Ref<FinSignalHandler> FinSignal2::getHandler(const Listener& listener) const { return FinBaseSignal::getHandler(asListener(listener)); }
void FinSignal2::remove(const Listener& listener) { FinBaseSignal::remove(asListener(listener)); }
void FinSignal2::dispatch2(Value value1, Value value2) {
    const Value values[] = {std::move(value1), std::move(value2)};
    dispatchValues(values);
}

FinSignal3::FinSignal3() { dispatch = boundRoutine(this, &dispatchKey3, &FinSignal3::dispatchValues); }
void FinSignal3::add(const Listener& listener) { FinBaseSignal::add(asListener(listener)); }
Ref<FinSignalHandler> FinSignal3::registerListener(const Listener& listener, bool dispatchOnce) {
    return FinBaseSignal::registerListener(asListener(listener), dispatchOnce);
}
Ref<FinSignalHandler> FinSignal3::getHandler(const Listener& listener) const { return FinBaseSignal::getHandler(asListener(listener)); }
void FinSignal3::remove(const Listener& listener) { FinBaseSignal::remove(asListener(listener)); }
void FinSignal3::dispatch3(Value value1, Value value2, Value value3) {
    const Value values[] = {std::move(value1), std::move(value2), std::move(value3)};
    dispatchValues(values);
}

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
    c.method("add", [](FinBaseSignal& s, Args a) {
        s.add(runtime::arg<runtime::DynamicFunction>(a, 0));
        return Value();
    });
    c.method("registerListener", [](FinBaseSignal& s, Args a) {
        return Value(s.registerListener(runtime::arg<runtime::DynamicFunction>(a, 0), runtime::arg<bool>(a, 1)));
    });
    c.method("getHandler", [](FinBaseSignal& s, Args a) { return Value(s.getHandler(runtime::arg<runtime::DynamicFunction>(a, 0))); });
    c.method("remove", [](FinBaseSignal& s, Args a) {
        s.remove(runtime::arg<runtime::DynamicFunction>(a, 0));
        return Value();
    });
    c.method("destroy", [](FinBaseSignal& s, Args) {
        s.destroy();
        return Value();
    });
}

RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinSignal0, "finch.util._FinSignal.FinSignal0", finch::util::_FinSignal::FinBaseSignal) {
    c.method("dispatch0", &finch::util::_FinSignal::FinSignal0::dispatch0);
}
RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinSignal1, "finch.util._FinSignal.FinSignal1", finch::util::_FinSignal::FinBaseSignal) {
    c.method("dispatch1", &finch::util::_FinSignal::FinSignal1::dispatch1);
}
RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinSignal2, "finch.util._FinSignal.FinSignal2", finch::util::_FinSignal::FinBaseSignal) {
    c.method("dispatch2", &finch::util::_FinSignal::FinSignal2::dispatch2);
}
RUNTIME_REGISTER_CLASS(finch::util::_FinSignal::FinSignal3, "finch.util._FinSignal.FinSignal3", finch::util::_FinSignal::FinBaseSignal) {
    c.method("dispatch3", &finch::util::_FinSignal::FinSignal3::dispatch3);
}

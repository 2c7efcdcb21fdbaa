#include "heron/events/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <utility>

#include "heron/events/Event.h"
#include "heron/events/UncaughtErrorEvent.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace heron::events {

using runtime::Ref;

namespace _EventDispatcher {

Listener::Listener(EventListener callback, bool useCapture, int32_t priority, bool useWeakReference)
    : callback(std::move(callback)), priority(priority), useCapture(useCapture), useWeakReference(useWeakReference) {}

bool Listener::match(const EventListener& other, bool capture) const {
    return callback == other && useCapture == capture;
}

DispatchIterator::DispatchIterator(Ref<ListenerList> list) { reset(std::move(list)); }

Ref<Listener> DispatchIterator::next() {
    // Written by name, the index may lie below the first listener, where stepping up one at a time
    // would take billions of steps to reach it, or at the top.
    if (index < 0) index = 0;
    Ref<Listener> item;
    if (index < static_cast<int32_t>(list->items.size())) item = list->items[static_cast<size_t>(index)];
    ++index;
    return item;
}

void DispatchIterator::reset(Ref<ListenerList> to) {
    list = std::move(to);
    isCopy = false;
    index = 0;
}

void DispatchIterator::copy() {
    if (isCopy) return;
    list = runtime::make<ListenerList>(list->items);
    isCopy = true;
}

void DispatchIterator::remove(const Listener* listener, int32_t listIndex) {
    if (!active) return;
    if (isCopy) {
        auto& items = list->items;
        for (size_t i = static_cast<size_t>(std::max(index, 0)); i < items.size(); ++i) {
            if (items[i].get() == listener) {
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    } else if (listIndex < index) {
        --index;
    }
}

}  // namespace _EventDispatcher

using _EventDispatcher::DispatchIterator;
using _EventDispatcher::ListenerList;
using _EventDispatcher::TypeListeners;

EventDispatcher::EventDispatcher(runtime::Object* target) {
    if (target) __targetDispatcher = target;
}

void EventDispatcher::addEventListener(const std::string& type, const EventListener& listener, bool useCapture,
                                       int32_t priority, bool useWeakReference) {
    if (listener.isNull()) return;
    if (!__eventMap) __eventMap = spareMap_ ? std::move(spareMap_) : std::make_unique<EventMap_>();

    auto found = __eventMap->find(type);
    if (found == __eventMap->end()) {
        // A kept entry is taken only when no dispatch still walks it.
        if (!spareEntry_.empty()) {
            TypeListeners& spare = *spareEntry_.mapped();
            if (spare.heldOnlyOnce() && spare.list && spare.iterators.size() == 1 && !spare.iterators.front()->active &&
                spare.list->items.empty()) {
                spare.list->items.push_back(newListener_(listener, useCapture, priority, useWeakReference));
                spare.iterators.front()->reset(spare.list);
                spareEntry_.key() = type;
                __eventMap->insert(std::move(spareEntry_));
                return;
            }
        }
        auto entry = runtime::make<TypeListeners>();
        entry->list = runtime::make<ListenerList>();
        entry->list->items.push_back(newListener_(listener, useCapture, priority, useWeakReference));
        entry->iterators.push_back(runtime::make<DispatchIterator>(entry->list));
        __eventMap->emplace(type, std::move(entry));
        return;
    }

    TypeListeners& entry = *found->second;
    for (const auto& existing : entry.list->items) {
        if (existing->match(listener, useCapture)) return;
    }
    for (const auto& iterator : entry.iterators) {
        if (iterator->active) iterator->copy();
    }
    __addListenerByPriority(*entry.list, newListener_(listener, useCapture, priority, useWeakReference));
}

Ref<_EventDispatcher::Listener> EventDispatcher::newListener_(const EventListener& listener, bool useCapture,
                                                              int32_t priority, bool useWeakReference) {
    if (!retired_ || !retired_->heldOnlyOnce())
        return runtime::make<_EventDispatcher::Listener>(listener, useCapture, priority, useWeakReference);
    Ref<_EventDispatcher::Listener> record = std::move(retired_);
    record->callback = listener;
    record->useCapture = useCapture;
    record->priority = priority;
    record->useWeakReference = useWeakReference;
    return record;
}

void EventDispatcher::retire_(Ref<_EventDispatcher::Listener> gone) {
    // One that no dispatch is calling lets go of its callback at once: what it captured is not
    // kept. One being called lets go when its call returns.
    if (gone->heldOnlyOnce()) gone->callback = nullptr;
    std::swap(retired_, gone);
}

void EventDispatcher::__addListenerByPriority(ListenerList& list, Ref<_EventDispatcher::Listener> listener) {
    auto& items = list.items;
    auto at = std::find_if(items.begin(), items.end(),
                           [&](const Ref<_EventDispatcher::Listener>& l) { return l->priority < listener->priority; });
    items.insert(at, std::move(listener));
}

void EventDispatcher::removeEventListener(const std::string& type, const EventListener& listener, bool useCapture) {
    if (!__eventMap || listener.isNull()) return;
    auto found = __eventMap->find(type);
    if (found == __eventMap->end()) return;

    // The entry may be dropped below while dispatches still walk it.
    Ref<TypeListeners> entry = found->second;
    auto& items = entry->list->items;
    Ref<_EventDispatcher::Listener> removed;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]->match(listener, useCapture)) continue;
        removed = items[i];
        for (const auto& iterator : entry->iterators) iterator->remove(removed.get(), static_cast<int32_t>(i));
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    if (items.empty()) {
        auto node = __eventMap->extract(found);
        if (spareEntry_.empty()) spareEntry_ = std::move(node);
    }
    if (__eventMap->empty()) spareMap_ = std::move(__eventMap);
    // Last: letting go of its callback may run code that adds or removes listeners here.
    if (removed) retire_(std::move(removed));
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return __eventMap && __eventMap->find(type) != __eventMap->end();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.target = __targetDispatcher ? __targetDispatcher.get() : this;
    return __dispatchEvent(event);
}

void EventDispatcher::callListener_(_EventDispatcher::Listener& listener, Event& event) {
    ErrorStage* stage = errorStage_ ? errorStage_() : nullptr;
    UncaughtErrorEvents* uncaught = stage ? stage->getUncaughtErrorEvents_() : nullptr;
    if (!uncaught || !uncaught->__enabled) {
        listener.callback(event);
        return;
    }
    try {
        listener.callback(event);
    } catch (...) {
        // An error in a listener of the uncaught-error event itself would only loop back here.
        if (dynamic_cast<UncaughtErrorEvent*>(&event)) return;
        stage->__handleError(std::current_exception());
    }
}

bool EventDispatcher::__dispatchEvent(Event& event) {
    if (!__eventMap) return true;
    auto found = __eventMap->find(event.type);
    if (found == __eventMap->end()) return true;

    // Held to the end of the pass: a listener may let go of the dispatcher's last owner.
    const Ref<EventDispatcher> hold(this);
    if (!event.target) event.target = __targetDispatcher ? __targetDispatcher.get() : this;
    event.currentTarget = this;
    const bool capture = event.eventPhase == 1;

    // Held so that the list and its iterators outlive a listener that removes the whole type.
    Ref<TypeListeners> entry = found->second;
    Ref<DispatchIterator> iterator = entry->iterators.front();
    if (iterator->active) {
        iterator = runtime::make<DispatchIterator>(entry->list);
        entry->iterators.push_back(iterator);
    }

    // Runs on every way out, so an exception leaving the dispatch does not strand the iterator
    // as active (which would send every later dispatch of the type down the nested path).
    auto finish = [&] {
        iterator->stop();
        if (iterator == entry->iterators.front()) {
            iterator->reset(entry->list);
        } else {
            auto& its = entry->iterators;
            its.erase(std::remove(its.begin(), its.end(), iterator), its.end());
        }
    };

    iterator->start();
    try {
        while (iterator->hasNext()) {
            Ref<_EventDispatcher::Listener> listener = iterator->next();
            if (!listener || listener->useCapture != capture) continue;
            callListener_(*listener, event);
            if (listener == retired_ && listener->refCount() == 2) listener->callback = nullptr;
            if (event.__isCanceledNow) break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return !event.isDefaultPrevented();
}

}  // namespace heron::events

namespace {
namespace eventdispatcher_reflection {

using heron::events::Event;
using heron::events::EventListener;
using heron::events::_EventDispatcher::DispatchIterator;
using heron::events::_EventDispatcher::Listener;
using heron::events::_EventDispatcher::ListenerList;
using heron::events::_EventDispatcher::TypeListeners;

// A function value handed in by name, called with the event. The listener compares as the value
// it carries (the runtime's function equality), so a bound method fetched twice by name is one
// listener and can be removed with a fresh fetch.
struct ListenerFromValue {
    runtime::DynamicFunction function;
    void operator()(Event& event) const {
        const runtime::Value arg(&event);
        function(std::span<const runtime::Value>(&arg, 1));
    }
};
// A listener read by name: calling it calls the listener; written back, it is that listener again.
struct ListenerAsValue {
    EventListener listener;
    runtime::Value operator()(runtime::Args args) const {
        if (auto event = args.empty() ? nullptr : args[0].as<Event>()) listener(*event);
        return runtime::Value();
    }
};

EventListener listenerFromValue(const runtime::Value& value) {
    const runtime::DynamicFunction* function = value.asFunction();
    if (!function || function->isNull()) return nullptr;
    if (const auto* read = function->target<ListenerAsValue>()) return read->listener;
    return EventListener::sameAs(*function, ListenerFromValue{*function});
}

runtime::Value listenerToValue(const EventListener& listener) {
    if (listener.isNull()) return runtime::Value();
    if (const auto* given = listener.target<ListenerFromValue>()) return runtime::Value(given->function);
    return runtime::Value(runtime::DynamicFunction::sameAs(listener, ListenerAsValue{listener}));
}

runtime::Value listToValue(const runtime::Ref<ListenerList>& list) {
    std::vector<runtime::Value> items;
    if (list) {
        for (const auto& l : list->items) items.emplace_back(l);
    }
    return runtime::Value::array(std::move(items));
}

runtime::Ref<ListenerList> listFromValue(const runtime::Value& value) {
    auto list = runtime::make<ListenerList>();
    if (const runtime::Array* array = value.asArray()) {
        for (const auto& item : array->items) list->items.push_back(item.as<Listener>());
    }
    return list;
}

}  // namespace eventdispatcher_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(heron::events::_EventDispatcher::Listener, "heron.events._EventDispatcher.Listener",
                       runtime::Object) {
    using heron::events::_EventDispatcher::Listener;
    namespace r = eventdispatcher_reflection;
    c.field(
        "callback", [](Listener& l) { return r::listenerToValue(l.callback); },
        [](Listener& l, const runtime::Value& v) { l.callback = r::listenerFromValue(v); });
    c.field("priority", &Listener::priority)
        .field("useCapture", &Listener::useCapture)
        .field("useWeakReference", &Listener::useWeakReference);
    c.method("match", 2, [](Listener& l, runtime::Args a) -> runtime::Value {
        return l.match(r::listenerFromValue(runtime::arg<runtime::Value>(a, 0)), runtime::arg<bool>(a, 1));
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<Listener>(r::listenerFromValue(runtime::arg<runtime::Value>(a, 0)),
                                       runtime::arg<bool>(a, 1), runtime::arg<int32_t>(a, 2), runtime::arg<bool>(a, 3));
    });
}

RUNTIME_REGISTER_CLASS(heron::events::_EventDispatcher::DispatchIterator,
                       "heron.events._EventDispatcher.DispatchIterator", runtime::Object) {
    using heron::events::_EventDispatcher::DispatchIterator;
    using heron::events::_EventDispatcher::Listener;
    namespace r = eventdispatcher_reflection;
    c.field("active", &DispatchIterator::active).field("index", &DispatchIterator::index).field("isCopy", &DispatchIterator::isCopy);
    c.field(
        "list", [](DispatchIterator& it) { return r::listToValue(it.list); },
        [](DispatchIterator& it, const runtime::Value& v) { it.list = r::listFromValue(v); });
    c.method("start", &DispatchIterator::start)
        .method("stop", &DispatchIterator::stop)
        .method("hasNext", &DispatchIterator::hasNext)
        .method("next", &DispatchIterator::next)
        .method("copy", &DispatchIterator::copy);
    c.method("reset", 1, [](DispatchIterator& it, runtime::Args a) -> runtime::Value {
        it.reset(r::listFromValue(runtime::arg<runtime::Value>(a, 0)));
        return runtime::Value();
    });
    c.method("remove", 2, [](DispatchIterator& it, runtime::Args a) -> runtime::Value {
        it.remove(runtime::argOr<runtime::Ref<Listener>>(a, 0, nullptr).get(), runtime::arg<int32_t>(a, 1));
        return runtime::Value();
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<DispatchIterator>(r::listFromValue(runtime::arg<runtime::Value>(a, 0)));
    });
}

RUNTIME_REGISTER_CLASS(heron::events::EventDispatcher, "heron.events.EventDispatcher", runtime::Object) {
    using heron::events::Event;
    using heron::events::EventDispatcher;
    namespace r = eventdispatcher_reflection;
    // Both maps read as anonymous objects keyed by type, or null, and take back an anonymous object
    // or a map keyed by type (null empties the dispatcher). A type written into `__eventMap` keeps
    // its iterators, or gets its first one; `__iterators` replaces those of the types it names.
    c.field(
        "__eventMap",
        [](EventDispatcher& d) -> runtime::Value {
            if (!d.__eventMap) return runtime::Value();
            runtime::Value map = runtime::Value::object();
            for (const auto& [type, entry] : *d.__eventMap) map.asAnonymous()->set(type, r::listToValue(entry->list));
            return map;
        },
        [](EventDispatcher& d, const runtime::Value& value) {
            const auto lists = runtime::fromValue<std::map<std::string, runtime::Value>>(value);
            if (value.isNull()) {
                d.__eventMap.reset();
                return;
            }
            auto next = std::make_unique<std::unordered_map<std::string, runtime::Ref<r::TypeListeners>>>();
            for (const auto& [type, list] : lists) {
                runtime::Ref<r::TypeListeners> entry;
                if (d.__eventMap) {
                    if (auto old = d.__eventMap->find(type); old != d.__eventMap->end()) entry = old->second;
                }
                if (!entry) entry = runtime::make<r::TypeListeners>();
                entry->list = r::listFromValue(list);
                if (entry->iterators.empty()) entry->iterators.push_back(runtime::make<r::DispatchIterator>(entry->list));
                next->emplace(type, std::move(entry));
            }
            d.__eventMap = std::move(next);
        });
    c.field(
        "__iterators",
        [](EventDispatcher& d) -> runtime::Value {
            if (!d.__eventMap) return runtime::Value();
            runtime::Value map = runtime::Value::object();
            for (const auto& [type, entry] : *d.__eventMap) {
                std::vector<runtime::Value> its(entry->iterators.begin(), entry->iterators.end());
                map.asAnonymous()->set(type, runtime::Value::array(std::move(its)));
            }
            return map;
        },
        [](EventDispatcher& d, const runtime::Value& value) {
            const auto iterators =
                runtime::fromValue<std::map<std::string, std::vector<runtime::Ref<r::DispatchIterator>>>>(value);
            for (const auto& [type, its] : iterators) {
                if (!d.__eventMap) d.__eventMap = std::make_unique<std::unordered_map<std::string, runtime::Ref<r::TypeListeners>>>();
                auto& entry = (*d.__eventMap)[type];
                if (!entry) {
                    entry = runtime::make<r::TypeListeners>();
                    entry->list = runtime::make<r::ListenerList>();
                }
                entry->iterators.clear();
                for (const auto& it : its) {
                    if (it) entry->iterators.push_back(it);
                }
                // A dispatch starts from the first iterator: a type always has one.
                if (entry->iterators.empty()) entry->iterators.push_back(runtime::make<r::DispatchIterator>(entry->list));
            }
        });
    c.field("__targetDispatcher", &EventDispatcher::__targetDispatcher);
    // The list by name is the caller's array, which the listener joins in place: behind every
    // listener of its priority or higher, ahead of the first of lower priority.
    c.method("__addListenerByPriority", 2, [](EventDispatcher&, runtime::Args a) -> runtime::Value {
        const auto list = runtime::arg<runtime::Ref<runtime::Array>>(a, 0);
        auto listener = runtime::argOr<runtime::Ref<heron::events::_EventDispatcher::Listener>>(a, 1, nullptr);
        const int32_t priority = listener->priority;
        size_t at = 0;
        for (; at < list->items.size(); ++at) {
            auto other =
                runtime::fromArgument<runtime::Ref<heron::events::_EventDispatcher::Listener>>(list->items[at], true);
            if (other->priority < priority) break;
        }
        std::vector<runtime::Value>& items = list->edit();
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), runtime::Value(listener));
        return runtime::Value();
    });
    c.method("addEventListener", 5, [](EventDispatcher& d, runtime::Args a) -> runtime::Value {
        d.addEventListener(runtime::arg<std::string>(a, 0), r::listenerFromValue(runtime::arg<runtime::Value>(a, 1)),
                           runtime::argOr(a, 2, false), runtime::argOr<int32_t>(a, 3, 0), runtime::argOr(a, 4, false));
        return runtime::Value();
    });
    c.method("removeEventListener", 3, [](EventDispatcher& d, runtime::Args a) -> runtime::Value {
        d.removeEventListener(runtime::arg<std::string>(a, 0), r::listenerFromValue(runtime::arg<runtime::Value>(a, 1)),
                              runtime::argOr(a, 2, false));
        return runtime::Value();
    });
    c.method("hasEventListener", &EventDispatcher::hasEventListener);
    c.method("dispatchEvent", 1, [](EventDispatcher& d, runtime::Args a) -> runtime::Value {
        auto event = runtime::argOr<runtime::Ref<Event>>(a, 0, nullptr);
        return event ? d.dispatchEvent(*event) : true;
    });
    c.method("__dispatchEvent", 1, [](EventDispatcher& d, runtime::Args a) -> runtime::Value {
        auto event = runtime::argOr<runtime::Ref<Event>>(a, 0, nullptr);
        return event ? d.__dispatchEvent(*event) : true;
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<EventDispatcher>(runtime::argOr<runtime::Object*>(a, 0, nullptr));
    });
}

// Base of every display-layer object that sends events. Listeners are kept per type string in
// calling order (descending priority, then order of addition) and an event is delivered to the
// listeners of its type on this one object; the display list builds capture and bubble on top.
// Listeners may add, remove and dispatch while a dispatch runs: a running dispatch keeps the list
// it started with, except that a listener removed before its turn is not called.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Weak.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::events {

class Event;
class EventDispatcher;
class UncaughtErrorEvents;

using EventListener = runtime::Function<void(Event&)>;

namespace _EventDispatcher {

// One registration.
class Listener : public runtime::Object {
    RUNTIME_CLASS(Listener);

    Listener(EventListener callback, bool useCapture, int32_t priority, bool useWeakReference);

    // Same function value (or same method of the same object) and same capture flag.
    [[nodiscard]] bool match(const EventListener& callback, bool useCapture) const;

    EventListener callback;
    int32_t priority = 0;
    bool useCapture = false;
    // Kept for callers that read it back; every listener is held until it is removed.
    bool useWeakReference = false;
};

// A list of registrations shared by the dispatcher and the dispatches walking it.
class ListenerList : public runtime::Object {
public:
    ListenerList() = default;
    explicit ListenerList(std::vector<runtime::Ref<Listener>> items) : items(std::move(items)) {}
    std::vector<runtime::Ref<Listener>> items;
};

// The position of one running dispatch in one type's list.
class DispatchIterator : public runtime::Object {
    RUNTIME_CLASS(DispatchIterator);

    explicit DispatchIterator(runtime::Ref<ListenerList> list);

    void start() { active = true; }
    void stop() { active = false; }
    [[nodiscard]] bool hasNext() const { return index < static_cast<int32_t>(list->items.size()); }
    // Null past the end.
    runtime::Ref<Listener> next();
    void reset(runtime::Ref<ListenerList> list);
    // Switches to a private copy, so that an addition does not reach this dispatch.
    void copy();
    void remove(const Listener* listener, int32_t listIndex);

    bool active = false;
    int32_t index = 0;
    bool isCopy = false;
    runtime::Ref<ListenerList> list;
};

// The listeners of one type together with the iterators over them. Element 0 of `iterators` is
// made with the list and reused by every dispatch not nested in another of the same type.
class TypeListeners : public runtime::Object {
public:
    runtime::Ref<ListenerList> list;
    std::vector<runtime::Ref<DispatchIterator>> iterators;
};

}  // namespace _EventDispatcher

class EventDispatcher : public runtime::Object {
    RUNTIME_CLASS(EventDispatcher);

    // Where a guarded listener call sends an escaping exception: the stage the display layer's
    // root is on. The display layer's root installs `errorStage_`.
    class ErrorStage {
    public:
        virtual ~ErrorStage() = default;
        // The uncaught-error dispatcher whose `__enabled` turns the guard on; may be null.
        [[nodiscard]] virtual UncaughtErrorEvents* getUncaughtErrorEvents_() = 0;
        // Dispatches the uncaught-error event; rethrows the error unless a listener handled it.
        virtual void __handleError(std::exception_ptr error) = 0;
    };
    // Answers the stage of the root display object, or null while the root is on no stage.
    static inline ErrorStage* (*errorStage_)() = nullptr;

    explicit EventDispatcher(runtime::Object* target = nullptr);

    virtual void addEventListener(const std::string& type, const EventListener& listener, bool useCapture = false,
                                  int32_t priority = 0, bool useWeakReference = false);
    virtual bool dispatchEvent(Event& event);
    virtual void removeEventListener(const std::string& type, const EventListener& listener, bool useCapture = false);
    virtual bool __dispatchEvent(Event& event);

    [[nodiscard]] bool hasEventListener(const std::string& type) const;
    static void __addListenerByPriority(_EventDispatcher::ListenerList& list,
                                        runtime::Ref<_EventDispatcher::Listener> listener);

    using EventMap_ = std::unordered_map<std::string, runtime::Ref<_EventDispatcher::TypeListeners>>;
    // Null until the first listener is added and again once the last one is removed.
    std::unique_ptr<EventMap_> __eventMap;
    // Events dispatched here name this object as their target when it is set; weak, as this
    // dispatcher may outlive it.
    runtime::Weak<runtime::Object> __targetDispatcher;

private:
    static void callListener_(_EventDispatcher::Listener& listener, Event& event);

    // What the last removals emptied, kept so that a listener taken out and added again (one
    // for each playback of a reused sound channel) makes nothing new: the map, one type's entry
    // with its list and iterator, and the last listener record taken out.
    [[nodiscard]] runtime::Ref<_EventDispatcher::Listener> newListener_(const EventListener& listener, bool useCapture,
                                                                       int32_t priority, bool useWeakReference);
    void retire_(runtime::Ref<_EventDispatcher::Listener> gone);
    std::unique_ptr<EventMap_> spareMap_;
    EventMap_::node_type spareEntry_;
    runtime::Ref<_EventDispatcher::Listener> retired_;
};

}  // namespace heron::events

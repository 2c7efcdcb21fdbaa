// The display list's events (the class is declared in DisplayObject.h): the registry of objects
// listening for the broadcast types that the stage sends each frame, listeners added and taken
// off, and a dispatch over an object's ancestors in the capture, target and bubble phases.
#include <string>
#include <vector>

#include "heron/display/DisplayObject.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/Graphics.h"
#include "heron/display/Stage.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/RenderEvent.h"
#include "heron/events/TouchEvent.h"
#include "runtime/Value.h"

namespace heron::display {

runtime::Ref<wren::utils::ObjectPool<_Vector::ObjectVector>> DisplayObject::__tempStack =
    runtime::make<wren::utils::ObjectPool<_Vector::ObjectVector>>(
        [] { return runtime::make<_Vector::ObjectVector>(); },
        [](_Vector::ObjectVector* v) { v->set_length(0); });

using geom::ColorTransform;
using geom::Matrix;
using runtime::Ref;

namespace {
namespace display_object_detail {

constexpr const char* broadcastTypes[] = {"activate", "deactivate", "enterFrame", "exitFrame", "frameConstructed",
                                          "render"};
constexpr const char* renderEventTypes[] = {"clearDOM", "renderCairo", "renderCanvas", "renderDOM", "renderOpenGL"};

// The ancestors of every capture walk under way on this thread, the innermost walk's last: a
// listener may dispatch again, and its walk goes on above. Kept, so that a walk allocates nothing
// once the deepest list has been seen; a dispatch from a handler run at exit, after the thread's
// kept list is gone, keeps a list of its own.
thread_local bool captureAncestorsGone = false;

struct CaptureAncestors {
    std::vector<Ref<DisplayObject>> list;
    ~CaptureAncestors() { captureAncestorsGone = true; }
};

// The first of `from` and its ancestors with a listener of any kind. The others take no part in a
// dispatch, so a capture or a bubble steps over them without holding or visiting each.
DisplayObject* firstListening(DisplayObject* from) noexcept {
    while (from && !from->__eventMap) from = from->parent;
    return from;
}

// The parent a dispatch at `target` goes on to in the bubble phase, once the target's own
// listeners have run, as the dispatch finds it before they run; null where the dispatch ends at
// the target. The one place that decides the phase a dispatch ends in.
DisplayObject* bubbleParent(const events::Event& event, const DisplayObject& target) noexcept {
    DisplayObject* above = target.parent;
    return event.bubbles && above != &target ? above : nullptr;
}

int broadcastIndex(const std::string& type) {
    for (int i = 0; i < 6; ++i) {
        if (type == broadcastTypes[i]) return i;
    }
    return -1;
}

}  // namespace display_object_detail
}  // namespace

namespace dobj = display_object_detail;

// ---- broadcast registry ------------------------------------------------------------------------

namespace DisplayObject_ {

bool BroadcastList::add(DisplayObject* object) {
    if (!__index.emplace(object, items_.size()).second) return false;
    items_.push_back(object);
    return true;
}

bool BroadcastList::remove(const DisplayObject* object) {
    auto found = __index.find(object);
    if (found == __index.end()) return false;
    items_[found->second] = nullptr;
    __index.erase(found);
    if (walks_ == 0) compact();
    return true;
}

std::vector<DisplayObject*> BroadcastList::items() const {
    std::vector<DisplayObject*> out;
    out.reserve(__index.size());
    for (DisplayObject* object : items_) {
        if (object) out.push_back(object);
    }
    return out;
}

void BroadcastList::compact() {
    if (items_.size() == __index.size()) return;
    // Closing the gaps only when they are many keeps a removal constant time on average.
    if (items_.size() < 16 || __index.size() * 2 > items_.size()) {
        if (items_.back() != nullptr) return;
        while (!items_.empty() && items_.back() == nullptr) items_.pop_back();
        return;
    }
    size_t to = 0;
    for (DisplayObject* object : items_) {
        if (!object) continue;
        __index[object] = to;
        items_[to++] = object;
    }
    items_.resize(to);
}

}  // namespace DisplayObject_

DisplayObject_::BroadcastEvents& DisplayObject::__broadcastEvents() {
    // Never destroyed: objects that die during static destruction still leave it.
    static auto* events = new DisplayObject_::BroadcastEvents();
    return *events;
}

void DisplayObject::setBroadcastEvents_(const runtime::Value& value) {
    auto& events = __broadcastEvents();
    // Emptied in place: a broadcast may be walking one of the lists.
    for (auto& [type, list] : events) {
        const int index = dobj::broadcastIndex(type);
        for (DisplayObject* object : list.items()) {
            list.remove(object);
            if (index >= 0) object->broadcastMask_ = static_cast<uint8_t>(object->broadcastMask_ & ~(1u << index));
        }
    }
    const runtime::DynamicObject* map = value.asAnonymous();
    if (!map) return;
    for (const auto& [type, listed] : map->fields()) {
        const int index = dobj::broadcastIndex(type);
        const runtime::Array* array = listed.asArray();
        if (index < 0 || !array) continue;
        for (const runtime::Value& item : array->items) {
            DisplayObject* object = item.as<DisplayObject>().get();
            if (!object) continue;
            events[type].add(object);
            object->broadcastMask_ = static_cast<uint8_t>(object->broadcastMask_ | (1u << index));
        }
    }
}

bool DisplayObject::isBroadcastType_(const std::string& type) { return dobj::broadcastIndex(type) >= 0; }

void DisplayObject::leaveBroadcastLists_() noexcept {
    auto& events = __broadcastEvents();
    for (int i = 0; i < 6; ++i) {
        if (!(broadcastMask_ & (1u << i))) continue;
        auto found = events.find(dobj::broadcastTypes[i]);
        if (found != events.end()) found->second.remove(this);
    }
}

bool DisplayObject::isRenderEventType_(const std::string& type) {
    for (const char* t : dobj::renderEventTypes) {
        if (type == t) return true;
    }
    return false;
}

// ---- events ------------------------------------------------------------------------------------

void DisplayObject::addEventListener(const std::string& type, const events::EventListener& listener, bool useCapture,
                                     int32_t priority, bool useWeakReference) {
    const int index = dobj::broadcastIndex(type);
    if (index >= 0) {
        __broadcastEvents()[type].add(this);
        broadcastMask_ = static_cast<uint8_t>(broadcastMask_ | (1u << index));
    } else if (!__customRenderEvent && isRenderEventType_(type)) {
        auto event = runtime::make<events::RenderEvent>(std::string());
        event->objectColorTransform = runtime::make<ColorTransform>();
        event->objectMatrix = runtime::make<Matrix>();
        __customRenderEvent = std::move(event);
        __customRenderClear = true;
    }
    EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void DisplayObject::removeEventListener(const std::string& type, const events::EventListener& listener,
                                        bool useCapture) {
    EventDispatcher::removeEventListener(type, listener, useCapture);
    const int index = dobj::broadcastIndex(type);
    if (index >= 0) {
        if (hasEventListener(type)) return;
        auto& events = __broadcastEvents();
        auto found = events.find(type);
        if (found == events.end()) return;
        found->second.remove(this);
        broadcastMask_ = static_cast<uint8_t>(broadcastMask_ & ~(1u << index));
    } else if (isRenderEventType_(type)) {
        for (const char* t : dobj::renderEventTypes) {
            if (hasEventListener(t)) return;
        }
        __customRenderEvent = nullptr;
    }
}

bool DisplayObject::dispatchEvent(events::Event& event) {
    if (auto* mouse = dynamic_cast<events::MouseEvent*>(&event)) {
        const Matrix& m = __getRenderTransform();
        mouse->stageX = m.c * mouse->localY + m.a * mouse->localX + m.tx;
        mouse->stageY = m.d * mouse->localY + m.b * mouse->localX + m.ty;
    } else if (auto* touch = dynamic_cast<events::TouchEvent*>(&event)) {
        const Matrix& m = __getRenderTransform();
        touch->stageX = m.c * touch->localY + m.a * touch->localX + m.tx;
        touch->stageY = m.d * touch->localY + m.b * touch->localX + m.ty;
    }
    event.target = this;
    return __dispatchWithCapture(event);
}

bool DisplayObject::__dispatchWithCapture(events::Event& event) {
    // Held to the end of the dispatch: a listener on the way down or here may let go of its last owner.
    const Ref<DisplayObject> hold(this);
    if (!event.target) event.target = this;
    if (parent) {
        event.eventPhase = 1;
        if (static_cast<DisplayObject*>(parent) == static_cast<DisplayObject*>(stage)) {
            parent->__dispatch(event);
        } else if (!display_object_detail::firstListening(parent)) {
            // No listener on the way down, none here: no listener runs at all, so nothing can
            // change the way back up either. What is left of the dispatch is where it ends.
            if (!__eventMap) {
                event.eventPhase = display_object_detail::bubbleParent(event, *this) ? 3 : 2;
                return true;
            }
        } else {
            // The pool may be one written by name: its vectors are filled from position 0 as
            // borrowers expect, but the walk keeps its own list of the ancestors.
            Ref<wren::utils::ObjectPool<_Vector::ObjectVector>> pool = __tempStack;
            Ref<_Vector::ObjectVector> chain = pool->get();
            auto& items = chain->__array->editAsHolder();
            std::vector<Ref<DisplayObject>> own;
            thread_local display_object_detail::CaptureAncestors kept;
            auto& ancestors = display_object_detail::captureAncestorsGone ? own : kept.list;
            const size_t base = ancestors.size();
            struct Trim {
                std::vector<Ref<DisplayObject>>& list;
                size_t base;
                ~Trim() { list.resize(base); }
            } trim{ancestors, base};
            for (DisplayObject* p = parent; p; p = p->parent) {
                const size_t at = ancestors.size() - base;
                if (at < items.size()) items[at] = runtime::Value(p);
                else items.emplace_back(p);
                ancestors.emplace_back(p);
            }
            // By place: a walk a listener starts may move the list, never what lies below its end.
            for (size_t i = ancestors.size(); i-- > base;) ancestors[i]->__dispatch(event);
            pool->release(chain);
        }
    }
    event.eventPhase = 2;
    return __dispatchEvent(event);
}

bool DisplayObject::__dispatchEvent(events::Event& event) {
    // Held: a listener may take this object out of its parent, and with it the parent's last owner.
    Ref<DisplayObject> p = display_object_detail::bubbleParent(event, *this);
    const bool result = EventDispatcher::__dispatchEvent(event);
    if (event.__isCanceled) return true;
    if (p) {
        event.eventPhase = 3;
        if (!event.target) event.target = this;
        // Held as each level holds the next: its own listeners may take it from its parent.
        Ref<DisplayObject> next = p->__eventMap ? p.get() : display_object_detail::firstListening(p->parent);
        if (next) next->__dispatchEvent(event);
    }
    return result;
}

bool DisplayObject::__dispatch(events::Event& event) {
    if (!__eventMap) return true;
    if (!hasEventListener(event.type)) return true;
    const bool result = EventDispatcher::__dispatchEvent(event);
    return event.__isCanceled ? true : result;
}

void DisplayObject::__dispatchChildren(events::Event&) {}

void DisplayObject::__enterFrame(int32_t) {
    if (__graphics) __graphics->noticeDisposedSources_();
}

}  // namespace heron::display

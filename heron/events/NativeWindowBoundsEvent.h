// A native window moved ("move") or changed size ("resize"); the bounds are kept as passed.
#pragma once

#include <string>
#include <utility>

#include "heron/events/Event.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::events {

class NativeWindowBoundsEvent : public Event {
    RUNTIME_CLASS(NativeWindowBoundsEvent);

    explicit NativeWindowBoundsEvent(runtime::EmptyInit e) : Event(e) {}
    explicit NativeWindowBoundsEvent(std::string type, bool bubbles = false, bool cancelable = false,
                                     runtime::Ref<geom::Rectangle> beforeBounds = nullptr,
                                     runtime::Ref<geom::Rectangle> afterBounds = nullptr)
        : Event(std::move(type), bubbles, cancelable), beforeBounds(std::move(beforeBounds)),
          afterBounds(std::move(afterBounds)) {}

    runtime::Ref<geom::Rectangle> beforeBounds;
    runtime::Ref<geom::Rectangle> afterBounds;
};

}  // namespace heron::events

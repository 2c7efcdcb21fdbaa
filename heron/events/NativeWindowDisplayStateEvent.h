// A native window changed its display state ("displayStateChange"); carries the window's codes
// (0 normal, 1 maximized, 2 minimized), each possibly null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "heron/events/Event.h"

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"

namespace heron::events {

class NativeWindowDisplayStateEvent : public Event {
    RUNTIME_CLASS(NativeWindowDisplayStateEvent);

    explicit NativeWindowDisplayStateEvent(runtime::EmptyInit e) : Event(e) {}
    explicit NativeWindowDisplayStateEvent(std::string type, bool bubbles = false, bool cancelable = false,
                                           std::optional<int32_t> beforeDisplayState = std::nullopt,
                                           std::optional<int32_t> afterDisplayState = std::nullopt)
        : Event(std::move(type), bubbles, cancelable), beforeDisplayState(beforeDisplayState),
          afterDisplayState(afterDisplayState) {}

    runtime::Nullable<int32_t> beforeDisplayState;
    runtime::Nullable<int32_t> afterDisplayState;
};

}  // namespace heron::events

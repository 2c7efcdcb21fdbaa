#include "heron/events/Event.h"

#include <utility>

namespace heron::events {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : bubbles(bubbles), cancelable(cancelable), type(std::move(type)) {}

void Event::preventDefault() {
    if (cancelable) __preventDefault = true;
}

void Event::stopPropagation() { __isCanceled = true; }

void Event::stopImmediatePropagation() {
    __isCanceled = true;
    __isCanceledNow = true;
}

}  // namespace heron::events

#include "heron/events/RenderEvent.h"

#include <utility>

namespace heron::events {

RenderEvent::RenderEvent(std::string type, bool bubbles, bool cancelable, runtime::Ref<geom::Matrix> objectMatrix,
                         runtime::Ref<geom::ColorTransform> objectColorTransform, bool allowSmoothing)
    : Event(std::move(type), bubbles, cancelable),
      allowSmoothing(allowSmoothing),
      objectColorTransform(std::move(objectColorTransform)),
      objectMatrix(std::move(objectMatrix)) {}

}  // namespace heron::events

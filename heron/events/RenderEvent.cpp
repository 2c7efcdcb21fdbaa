#include "heron/events/RenderEvent.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::events {

RenderEvent::RenderEvent(std::string type, bool bubbles, bool cancelable, runtime::Ref<geom::Matrix> objectMatrix,
                         runtime::Ref<geom::ColorTransform> objectColorTransform, bool allowSmoothing)
    : Event(std::move(type), bubbles, cancelable),
      allowSmoothing(allowSmoothing),
      objectColorTransform(std::move(objectColorTransform)),
      objectMatrix(std::move(objectMatrix)) {}

}  // namespace heron::events

RUNTIME_REGISTER_CLASS(heron::events::RenderEvent, "heron.events.RenderEvent", heron::events::Event) {
    using heron::events::RenderEvent;
    c
        .field("allowSmoothing", &RenderEvent::allowSmoothing)
        .field("objectColorTransform", &RenderEvent::objectColorTransform)
        .field("objectMatrix", &RenderEvent::objectMatrix)
        .field("renderer", &RenderEvent::renderer);
    c.constructor([](runtime::Args a) {
        return runtime::make<RenderEvent>(
            runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false),
            runtime::argOr<runtime::Ref<heron::geom::Matrix>>(a, 3, nullptr),
            runtime::argOr<runtime::Ref<heron::geom::ColorTransform>>(a, 4, nullptr), runtime::argOr(a, 5, true));
    });
}

#include "heron/events/GameInputEvent.h"

#include "heron/ui/GameInputDevice.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::events::GameInputEvent, "heron.events.GameInputEvent", heron::events::Event) {
    using heron::events::GameInputEvent;
    c.field("device", &GameInputEvent::device);
    c.constructor([](runtime::Args a) {
        return runtime::make<GameInputEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true),
                                             runtime::argOr(a, 2, false),
                                             runtime::argOr(a, 3, runtime::Ref<heron::ui::GameInputDevice>()));
    });
}

namespace heron::events {

GameInputEvent::GameInputEvent(runtime::EmptyInit e) : Event(e) {}

GameInputEvent::GameInputEvent(std::string type, bool bubbles, bool cancelable, runtime::Ref<ui::GameInputDevice> device)
    : Event(std::move(type), bubbles, cancelable), device(std::move(device)) {}

GameInputEvent::~GameInputEvent() = default;

}  // namespace heron::events

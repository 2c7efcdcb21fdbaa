// A game-input device arrived ("deviceAdded") or left ("deviceRemoved"). Bubbles by default.
#pragma once

#include <string>

#include "heron/events/Event.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::ui {
class GameInputDevice;
}

namespace heron::events {

class GameInputEvent : public Event {
    RUNTIME_CLASS(GameInputEvent);

    explicit GameInputEvent(runtime::EmptyInit e);
    explicit GameInputEvent(std::string type, bool bubbles = true, bool cancelable = false,
                            runtime::Ref<ui::GameInputDevice> device = nullptr);
    ~GameInputEvent() override;

    runtime::Ref<ui::GameInputDevice> device;
};

}  // namespace heron::events

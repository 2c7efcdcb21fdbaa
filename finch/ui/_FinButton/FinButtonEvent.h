// One of a button's four events: an optional callback and an optional sound. Firing runs the
// callback first, then restarts the sound from its beginning.
#pragma once

#include "finch/sound/FinSound.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::ui::_FinButton {

class FinButtonEvent : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinButtonEvent);

    explicit FinButtonEvent(runtime::Function<void()> callback = nullptr, runtime::Ref<sound::FinSound> sound = nullptr)
        : callback(std::move(callback)), sound(std::move(sound)) {}

    // The callback may destroy this event (through its button): the sound is then gone and not played.
    void fire();
    // Drops the callback and destroys the sound.
    void destroy() override;

    runtime::Function<void()> callback;
    runtime::Ref<sound::FinSound> sound;
};

}  // namespace finch::ui::_FinButton

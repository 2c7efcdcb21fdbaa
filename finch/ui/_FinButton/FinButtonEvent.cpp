#include "finch/ui/_FinButton/FinButtonEvent.h"

#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::ui::_FinButton {

void FinButtonEvent::fire() {
    runtime::Ref<FinButtonEvent> keep(this);
    if (callback) {
        // A copy runs, so that a callback that clears or replaces its own event keeps its closure alive.
        const runtime::Function<void()> call = callback;
        call();
    }
    if (sound) sound->play(true);
}

void FinButtonEvent::destroy() {
    callback = nullptr;
    sound = util::FinDestroyUtil::destroy(sound);
}

}  // namespace finch::ui::_FinButton

RUNTIME_REGISTER_CLASS(finch::ui::_FinButton::FinButtonEvent, "finch.ui._FinButton.FinButtonEvent", runtime::Object) {
    using finch::ui::_FinButton::FinButtonEvent;
    c.field("callback", &FinButtonEvent::callback).field("sound", &FinButtonEvent::sound);
    c.method("fire", &FinButtonEvent::fire).method("destroy", &FinButtonEvent::destroy);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinButtonEvent>(runtime::arg<runtime::Function<void()>>(a, 0),
                                             runtime::argOr<runtime::Ref<finch::sound::FinSound>>(a, 1, nullptr));
    });
}

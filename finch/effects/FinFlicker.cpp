#include "finch/effects/FinFlicker.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::effects::FinFlicker, "finch.effects.FinFlicker", runtime::Object) {
    using finch::effects::FinFlicker;
    c.field("object", &FinFlicker::object).field("timer", &FinFlicker::timer);
    c.field("completionCallback", &FinFlicker::completionCallback).field("progressCallback", &FinFlicker::progressCallback);
    c.unlisted("completionCallback").unlisted("progressCallback");
    c.method("destroy", &FinFlicker::destroy);
    // Made by name with or without arguments, it is the same empty record.
    c.constructor([](runtime::Args) { return runtime::make<FinFlicker>(); });
}

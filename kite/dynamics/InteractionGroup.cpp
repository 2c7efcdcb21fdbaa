#include "kite/dynamics/InteractionGroup.h"

#include "kite_impl/KI_Handles.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::InteractionGroup, "kite.dynamics.InteractionGroup", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::dynamics::InteractionGroup& o) {
        return kite_impl::innerHandle(o, &kite::dynamics::InteractionGroup::ki_inner);
    });
    using G = kite::dynamics::InteractionGroup;
    c.constructor([](runtime::Args a) { return runtime::make<G>(runtime::argOr<bool>(a, 0, false)); });
    c.method("toString", &G::toString);
}

namespace kite::dynamics {

InteractionGroup::InteractionGroup(bool ignore) : record_(std::make_unique<kite_impl::dynamics::KI_InteractionGroup>()) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    if (ignore != ki_inner->ignore) {
        ki_inner->invalidate(true);
        ki_inner->ignore = ignore;
    }
}

InteractionGroup::~InteractionGroup() = default;

std::string InteractionGroup::toString() const {
    return ki_inner->ignore ? "InteractionGroup:ignore" : "InteractionGroup";
}

}  // namespace kite::dynamics

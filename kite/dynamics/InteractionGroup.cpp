#include "kite/dynamics/InteractionGroup.h"

#include "kite_impl/dynamics/KI_InteractionGroup.h"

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

// Argument helpers shared by the public joint constructors.
#pragma once

#include <string>

#include "kite/phys/Body.h"
#include "runtime/Exception.h"

namespace kite::constraint {

[[nodiscard]] inline kite_impl::phys::KI_Body* innerBody(kite::phys::Body* b) { return b ? b->ki_inner : nullptr; }

// The joints read their vector arguments without a fallback, so a missing one is a clear error.
inline void requireVector(const char* joint, const char* what, const void* v) {
    if (!v) throw runtime::Exception(std::string(joint) + ": " + what + " cannot be null");
}

// A setter that changes a value (NaN always counts as a change) wakes the joint.
template <class R>
void setWaking(R* record, double& field, double value) {
    if (field == value) return;
    field = value;
    record->wake();
}

}  // namespace kite::constraint

#include "kite/shape/ValidationResult.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::shape::ValidationResult, "kite.shape.ValidationResult", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::shape {

using kite_impl::util::KI_Flags;

runtime::Ref<ValidationResult> ValidationResult::get_VALID() { return KI_Flags::obtain(KI_Flags::ValidationResult_VALID); }

runtime::Ref<ValidationResult> ValidationResult::get_DEGENERATE() { return KI_Flags::obtain(KI_Flags::ValidationResult_DEGENERATE); }

runtime::Ref<ValidationResult> ValidationResult::get_CONCAVE() { return KI_Flags::obtain(KI_Flags::ValidationResult_CONCAVE); }

runtime::Ref<ValidationResult> ValidationResult::get_SELF_INTERSECTING() { return KI_Flags::obtain(KI_Flags::ValidationResult_SELF_INTERSECTING); }

std::string ValidationResult::toString() const {
    if (this == get_VALID().get()) return "VALID";
    if (this == get_DEGENERATE().get()) return "DEGENERATE";
    if (this == get_CONCAVE().get()) return "CONCAVE";
    if (this == get_SELF_INTERSECTING().get()) return "SELF_INTERSECTING";
    return "";
}

}  // namespace kite::shape

// Outcome of a polygon's validation. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::shape {

class ValidationResult : public runtime::Object {
    RUNTIME_CLASS(ValidationResult);

public:
    [[nodiscard]] static runtime::Ref<ValidationResult> get_VALID();
    [[nodiscard]] static runtime::Ref<ValidationResult> get_DEGENERATE();
    [[nodiscard]] static runtime::Ref<ValidationResult> get_CONCAVE();
    [[nodiscard]] static runtime::Ref<ValidationResult> get_SELF_INTERSECTING();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::shape

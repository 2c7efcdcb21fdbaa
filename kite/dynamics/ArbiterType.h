// Kind of an arbiter. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::dynamics {

class ArbiterType : public runtime::Object {
    RUNTIME_CLASS(ArbiterType);

public:
    [[nodiscard]] static runtime::Ref<ArbiterType> get_COLLISION();
    [[nodiscard]] static runtime::Ref<ArbiterType> get_SENSOR();
    [[nodiscard]] static runtime::Ref<ArbiterType> get_FLUID();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::dynamics

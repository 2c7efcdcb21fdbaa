// Whether a body's mass is computed or set. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::phys {

class MassMode : public runtime::Object {
    RUNTIME_CLASS(MassMode);

public:
    [[nodiscard]] static runtime::Ref<MassMode> get_DEFAULT();
    [[nodiscard]] static runtime::Ref<MassMode> get_FIXED();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::phys

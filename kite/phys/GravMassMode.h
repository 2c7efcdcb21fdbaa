// How a body's gravitational mass is found. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::phys {

class GravMassMode : public runtime::Object {
    RUNTIME_CLASS(GravMassMode);

public:
    [[nodiscard]] static runtime::Ref<GravMassMode> get_DEFAULT();
    [[nodiscard]] static runtime::Ref<GravMassMode> get_FIXED();
    [[nodiscard]] static runtime::Ref<GravMassMode> get_SCALED();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::phys

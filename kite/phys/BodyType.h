// How a body moves: not at all, under forces, or only at its set velocity. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::phys {

class BodyType : public runtime::Object {
    RUNTIME_CLASS(BodyType);

public:
    [[nodiscard]] static runtime::Ref<BodyType> get_STATIC();
    [[nodiscard]] static runtime::Ref<BodyType> get_DYNAMIC();
    [[nodiscard]] static runtime::Ref<BodyType> get_KINEMATIC();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::phys

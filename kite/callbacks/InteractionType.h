// Kind of interaction a listener watches. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::callbacks {

class InteractionType : public runtime::Object {
    RUNTIME_CLASS(InteractionType);

public:
    [[nodiscard]] static runtime::Ref<InteractionType> get_COLLISION();
    [[nodiscard]] static runtime::Ref<InteractionType> get_SENSOR();
    [[nodiscard]] static runtime::Ref<InteractionType> get_FLUID();
    [[nodiscard]] static runtime::Ref<InteractionType> get_ANY();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;

    // Bit sets: COLLISION 1, SENSOR 2, FLUID 4, ANY 7. A number with no value gives null; any
    // other non-null instance counts as ANY.
    [[nodiscard]] static runtime::Ref<InteractionType> ki_fromNumber(int32_t n);
    [[nodiscard]] static int32_t ki_toNumber(const InteractionType* t);
};

}  // namespace kite::callbacks

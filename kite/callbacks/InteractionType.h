// Kind of interaction a listener watches. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::callbacks {

class InteractionType : public runtime::Object {
public:
    [[nodiscard]] static runtime::Ref<InteractionType> get_COLLISION();
    [[nodiscard]] static runtime::Ref<InteractionType> get_SENSOR();
    [[nodiscard]] static runtime::Ref<InteractionType> get_FLUID();
    [[nodiscard]] static runtime::Ref<InteractionType> get_ANY();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::callbacks

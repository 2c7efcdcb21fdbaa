// Event a listener reacts to. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::callbacks {

class CbEvent : public runtime::Object {
public:
    [[nodiscard]] static runtime::Ref<CbEvent> get_BEGIN();
    [[nodiscard]] static runtime::Ref<CbEvent> get_ONGOING();
    [[nodiscard]] static runtime::Ref<CbEvent> get_END();
    [[nodiscard]] static runtime::Ref<CbEvent> get_WAKE();
    [[nodiscard]] static runtime::Ref<CbEvent> get_SLEEP();
    [[nodiscard]] static runtime::Ref<CbEvent> get_BREAK();
    [[nodiscard]] static runtime::Ref<CbEvent> get_PRE();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::callbacks

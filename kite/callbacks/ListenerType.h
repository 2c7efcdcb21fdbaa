// Kind of a listener. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::callbacks {

class ListenerType : public runtime::Object {
    RUNTIME_CLASS(ListenerType);

public:
    [[nodiscard]] static runtime::Ref<ListenerType> get_BODY();
    [[nodiscard]] static runtime::Ref<ListenerType> get_CONSTRAINT();
    [[nodiscard]] static runtime::Ref<ListenerType> get_INTERACTION();
    [[nodiscard]] static runtime::Ref<ListenerType> get_PRE();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;

    // BODY 0, CONSTRAINT 1, INTERACTION 2, PRE 3.
    [[nodiscard]] static runtime::Ref<ListenerType> ki_fromNumber(int32_t n);
};

}  // namespace kite::callbacks

// Decision of a pre-listener. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::callbacks {

class PreFlag : public runtime::Object {
    RUNTIME_CLASS(PreFlag);

public:
    [[nodiscard]] static runtime::Ref<PreFlag> get_ACCEPT();
    [[nodiscard]] static runtime::Ref<PreFlag> get_IGNORE();
    [[nodiscard]] static runtime::Ref<PreFlag> get_ACCEPT_ONCE();
    [[nodiscard]] static runtime::Ref<PreFlag> get_IGNORE_ONCE();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::callbacks

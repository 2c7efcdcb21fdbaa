// Public base of the four listener kinds: a handle over its listener record, with the printed
// form they all share. The kinds' constructors link the record.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace kite_impl::callbacks {
struct KI_Listener;
}

namespace kite::callbacks {

class Listener : public runtime::Object {
    RUNTIME_CLASS(Listener);

public:
    Listener() = default;
    // "BodyListener{E::O}", "ConstraintListener{E::O}", "InteractionListener{E#T::O1:O2} precedence=P"
    // or "PreListener{T::O1:O2} precedence=P".
    [[nodiscard]] virtual std::string toString() const;

    kite_impl::callbacks::KI_Listener* ki_inner = nullptr;
};

}  // namespace kite::callbacks

// Broad-phase kind of a space. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::space {

class Broadphase : public runtime::Object {
    RUNTIME_CLASS(Broadphase);

public:
    [[nodiscard]] static runtime::Ref<Broadphase> get_DYNAMIC_AABB_TREE();
    [[nodiscard]] static runtime::Ref<Broadphase> get_SWEEP_AND_PRUNE();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::space

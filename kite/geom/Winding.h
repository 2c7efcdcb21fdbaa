// Winding of a polygon. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::geom {

class Winding : public runtime::Object {
    RUNTIME_CLASS(Winding);

public:
    [[nodiscard]] static runtime::Ref<Winding> get_UNDEFINED();
    [[nodiscard]] static runtime::Ref<Winding> get_CLOCKWISE();
    [[nodiscard]] static runtime::Ref<Winding> get_ANTICLOCKWISE();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::geom

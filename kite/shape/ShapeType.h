// Kind of a shape. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::shape {

class ShapeType : public runtime::Object {
    RUNTIME_CLASS(ShapeType);

public:
    [[nodiscard]] static runtime::Ref<ShapeType> get_CIRCLE();
    [[nodiscard]] static runtime::Ref<ShapeType> get_POLYGON();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;
};

}  // namespace kite::shape

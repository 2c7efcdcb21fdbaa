// The two operations behind the display layer's dynamic object type: a read by name that also
// finds a container's children (a child hides a field of the same name), and the dynamic
// equality used to compare loaded values.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace heron::utils::_Object {

class Object_Impl_ : public runtime::Object {
    RUNTIME_CLASS(Object_Impl_);

    Object_Impl_() = default;

    // Null for a null object or key, and for a name the object does not know.
    [[nodiscard]] static runtime::Value __get(const runtime::Value& object, const std::optional<std::string>& key);
    // Numbers (booleans as 0 and 1) by value, strings by text, other objects by identity.
    [[nodiscard]] static bool __eq(const runtime::Value& a, const runtime::Value& b);
};

}  // namespace heron::utils::_Object

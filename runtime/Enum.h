// Enumerations with arguments: a value is (enum type, constructor index, arguments) and compares
// structurally. Nullary constructors are shared singletons of their EnumInfo.
#pragma once

#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class EnumInfo;

class EnumValue : public Object {
public:
    EnumValue(const EnumInfo* type, int32_t index, std::vector<Value> args = {})
        : type(type), index(index), args(std::move(args)) {}

    [[nodiscard]] bool equals(const EnumValue& o) const noexcept;
    // The constructor's name, or its index when the type is unknown.
    [[nodiscard]] std::string constructorName() const;
    [[nodiscard]] std::string toString() const;

    const EnumInfo* type;
    int32_t index;
    std::vector<Value> args;
};

}  // namespace runtime

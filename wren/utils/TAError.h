// The typed arrays' own error: one kind, RangeError, whose text form is "TAError.RangeError".
// Thrown by the buffer form of construction and by every checked element range that would
// leave its buffer.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"
#include "runtime/Exception.h"

namespace wren::utils {

// The enumeration as the registry knows it ("wren.utils.TAError").
[[nodiscard]] const runtime::EnumInfo& taErrorEnum();

class TAError : public runtime::Exception {
public:
    enum Kind : int32_t { RangeError = 0 };

    explicit TAError(Kind kind = RangeError) : runtime::Exception("TAError.RangeError"), kind_(kind) {}

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    [[nodiscard]] int32_t index() const noexcept { return kind_; }

private:
    Kind kind_;
};

}  // namespace wren::utils

// The machine's byte order. By name the values are LITTLE_ENDIAN and BIG_ENDIAN; in C++ they
// are shorter because the C library defines those two names as macros.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace wren::system {

enum class Endian : int32_t { LITTLE, BIG };

[[nodiscard]] const runtime::EnumInfo& endianEnum();
RUNTIME_ENUM_OF(Endian, endianEnum)

}  // namespace wren::system

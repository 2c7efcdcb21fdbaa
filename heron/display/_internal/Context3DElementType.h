// The kind of primitive a GPU vertex store is sized for: it fixes the vertices per element.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace heron::display::_internal {

enum class Context3DElementType : uint8_t {
    QUADS = 0,
    TRIANGLES = 1,
    TRIANGLE_INDICES = 2,
};

// The enumeration as it is reached by name ("heron.display._internal.Context3DElementType").
const runtime::EnumInfo& context3DElementTypeEnum();
RUNTIME_ENUM_OF(Context3DElementType, context3DElementTypeEnum)

[[nodiscard]] constexpr int32_t verticesPerElement(Context3DElementType type) {
    return type == Context3DElementType::QUADS ? 4 : 3;
}

}  // namespace heron::display::_internal

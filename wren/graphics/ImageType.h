// Where an image's pixels live, and so which pixel path serves it. Every image this system
// creates is DATA; the other paths exist for images handed in from elsewhere.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace wren::graphics {

enum class ImageType : int32_t { CANVAS = 0, DATA = 1, FLASH = 2, CUSTOM = 3 };

// The enumeration as the registry knows it ("wren.graphics.ImageType"); its values are shared singletons.
[[nodiscard]] const runtime::EnumInfo& imageTypeEnum();
RUNTIME_ENUM_OF(ImageType, imageTypeEnum)
[[nodiscard]] runtime::Value imageTypeValue(ImageType value);

}  // namespace wren::graphics

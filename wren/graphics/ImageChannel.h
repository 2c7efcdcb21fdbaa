// A colour channel of an image; the value is also the channel number the native channel copy takes.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace wren::graphics {

enum class ImageChannel : int32_t { RED = 0, GREEN = 1, BLUE = 2, ALPHA = 3 };

// The enumeration as the registry knows it ("wren.graphics.ImageChannel"); its values are shared singletons.
[[nodiscard]] const runtime::EnumInfo& imageChannelEnum();
RUNTIME_ENUM_OF(ImageChannel, imageChannelEnum)
[[nodiscard]] runtime::Value imageChannelValue(ImageChannel value);

}  // namespace wren::graphics

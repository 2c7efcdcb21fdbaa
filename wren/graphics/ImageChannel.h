// A colour channel of an image; the value is also the channel number the native channel copy takes.
#pragma once

#include <cstdint>

namespace wren::graphics {

enum class ImageChannel : int32_t { RED = 0, GREEN = 1, BLUE = 2, ALPHA = 3 };

}  // namespace wren::graphics

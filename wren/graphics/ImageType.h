// Where an image's pixels live, and so which pixel path serves it. Every image this system
// creates is DATA; the other paths exist for images handed in from elsewhere.
#pragma once

#include <cstdint>

namespace wren::graphics {

enum class ImageType : int32_t { CANVAS = 0, DATA = 1, FLASH = 2, CUSTOM = 3 };

}  // namespace wren::graphics

#include "wren/graphics/ImageChannel.h"

namespace wren::graphics {

RUNTIME_REGISTER_ENUM(imageChannelEnum, "wren.graphics.ImageChannel", {{"RED", 0}, {"GREEN", 0}, {"BLUE", 0}, {"ALPHA", 0}});

runtime::Value imageChannelValue(ImageChannel value) { return runtime::Value(imageChannelEnum().singleton(static_cast<int32_t>(value))); }

}  // namespace wren::graphics

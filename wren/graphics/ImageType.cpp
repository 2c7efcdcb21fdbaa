#include "wren/graphics/ImageType.h"

namespace wren::graphics {

RUNTIME_REGISTER_ENUM(imageTypeEnum, "wren.graphics.ImageType", {{"CANVAS", 0}, {"DATA", 0}, {"FLASH", 0}, {"CUSTOM", 0}});

runtime::Value imageTypeValue(ImageType value) { return runtime::Value(imageTypeEnum().singleton(static_cast<int32_t>(value))); }

}  // namespace wren::graphics

// The framework's built-in pictures: each instance decodes the named resource its class's
// `resourceName` holds, whatever size it was asked for. A missing or undecodable resource leaves
// an empty 0 × 0 bitmap data.
#pragma once

#include <cstdint>
#include <string>

#include "heron/display/BitmapData.h"
#include "runtime/ClassDecl.h"

namespace finch::system {

// Takes over the image decoded from the named embedded resource; nothing when it is missing.
void adoptEmbeddedImage(heron::display::BitmapData& data, const std::string& name);

class GraphicLogo : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicLogo);

    explicit GraphicLogo(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static inline std::string resourceName = "__ASSET__:bitmap_finch_system_GraphicLogo";
};

class GraphicVirtualInput : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicVirtualInput);

    explicit GraphicVirtualInput(int32_t width = 0, int32_t height = 0, bool transparent = true,
                                 uint32_t fillColor = 0xFFFFFFFF);

    static inline std::string resourceName = "__ASSET__:bitmap_finch_system_GraphicVirtualInput";
};

}  // namespace finch::system

// The debugger's own toolbar icons, empty as the other debugger icons are.
#pragma once

#include <cstdint>

#include "heron/display/BitmapData.h"
#include "runtime/ClassDecl.h"

namespace finch::system::debug::_FinDebugger {

class GraphicDrawDebug : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicDrawDebug);

    explicit GraphicDrawDebug(int32_t width = 0, int32_t height = 0, bool transparent = true,
                              uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicFinch : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicFinch);

    explicit GraphicFinch(int32_t width = 0, int32_t height = 0, bool transparent = true,
                          uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

}  // namespace finch::system::debug::_FinDebugger

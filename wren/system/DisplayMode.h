// One display mode: size, refresh rate and pixel format.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace wren::system {

class DisplayMode : public runtime::Object {
    RUNTIME_CLASS(DisplayMode);

    DisplayMode(int32_t width = 0, int32_t height = 0, int32_t refreshRate = 0, int32_t pixelFormat = 0)
        : height(height), pixelFormat(pixelFormat), refreshRate(refreshRate), width(width) {}

    int32_t height = 0;
    int32_t pixelFormat = 0;
    int32_t refreshRate = 0;
    int32_t width = 0;
};

}  // namespace wren::system

// The debugger's icons. This build carries no pictures for them: each is an empty bitmap data of
// the size asked for (none below 1 × 1).
#pragma once

#include <cstdint>

#include "heron/display/BitmapData.h"
#include "runtime/ClassDecl.h"

namespace finch::system::debug {

class GraphicCloseButton : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicCloseButton);

    explicit GraphicCloseButton(int32_t width = 0, int32_t height = 0, bool transparent = true,
                                uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicInteractive : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicInteractive);

    explicit GraphicInteractive(int32_t width = 0, int32_t height = 0, bool transparent = true,
                                uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicArrowLeft : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicArrowLeft);

    explicit GraphicArrowLeft(int32_t width = 0, int32_t height = 0, bool transparent = true,
                              uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicArrowRight : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicArrowRight);

    explicit GraphicArrowRight(int32_t width = 0, int32_t height = 0, bool transparent = true,
                               uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicWatch : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicWatch);

    explicit GraphicWatch(int32_t width = 0, int32_t height = 0, bool transparent = true,
                          uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicBitmapLog : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicBitmapLog);

    explicit GraphicBitmapLog(int32_t width = 0, int32_t height = 0, bool transparent = true,
                              uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicLog : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicLog);

    explicit GraphicLog(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicStats : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicStats);

    explicit GraphicStats(int32_t width = 0, int32_t height = 0, bool transparent = true,
                          uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

class GraphicConsole : public heron::display::BitmapData {
    RUNTIME_CLASS(GraphicConsole);

    explicit GraphicConsole(int32_t width = 0, int32_t height = 0, bool transparent = true,
                            uint32_t fillColor = 0xFFFFFFFF)
        : BitmapData(width, height, transparent, fillColor) {}
};

}  // namespace finch::system::debug

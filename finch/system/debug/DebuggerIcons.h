// The debugger's icons. This build carries no pictures for them: each is an empty bitmap data of
// the size asked for (none below 1 × 1).
#pragma once

#include <cstdint>

#include "heron/display/BitmapData.h"
#include "runtime/ClassDecl.h"

// Every icon is the same empty bitmap data under its own registered name.
#define FINCH_DEBUGGER_ICON(Name)                                                                        \
    class Name : public heron::display::BitmapData {                                                     \
        RUNTIME_CLASS(Name);                                                                             \
                                                                                                         \
        explicit Name(int32_t width = 0, int32_t height = 0, bool transparent = true,                    \
                      uint32_t fillColor = 0xFFFFFFFF)                                                   \
            : BitmapData(width, height, transparent, fillColor) {}                                       \
    }

namespace finch::system::debug {

FINCH_DEBUGGER_ICON(GraphicCloseButton);
FINCH_DEBUGGER_ICON(GraphicInteractive);
FINCH_DEBUGGER_ICON(GraphicArrowLeft);
FINCH_DEBUGGER_ICON(GraphicArrowRight);
FINCH_DEBUGGER_ICON(GraphicWatch);
FINCH_DEBUGGER_ICON(GraphicBitmapLog);
FINCH_DEBUGGER_ICON(GraphicLog);
FINCH_DEBUGGER_ICON(GraphicStats);
FINCH_DEBUGGER_ICON(GraphicConsole);

}  // namespace finch::system::debug

// A handle on the native library's font options (antialiasing and hinting) that the text-field
// rasteriser sets on its drawing context.
#pragma once

#include <cstdint>

#include "runtime/Value.h"

namespace wren::graphics::cairo {

class CairoFontOptions {
public:
    CairoFontOptions() = default;
    explicit CairoFontOptions(runtime::Value handle) : handle(std::move(handle)) {}

    // New options with every setting at its default.
    static CairoFontOptions _new();

    // Antialias codes: 1 none, 5 good. Hint style: 1 none, 2 slight. Hint metrics: 1 off.
    static int32_t set_antialias(const CairoFontOptions& options, int32_t value);
    static int32_t set_hintMetrics(const CairoFontOptions& options, int32_t value);
    static int32_t set_hintStyle(const CairoFontOptions& options, int32_t value);

    runtime::Value handle;
};

}  // namespace wren::graphics::cairo

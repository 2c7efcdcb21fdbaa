// A handle on a source of painting: a solid colour, a linear or radial gradient, or a surface.
// The software renderer uses them for solid, gradient and bitmap fills.
#pragma once

#include <cstdint>

#include "runtime/Value.h"
#include "wren/graphics/cairo/CairoSurface.h"
#include "wren/math/Matrix3.h"

namespace wren::graphics::cairo {

class CairoPattern {
public:
    CairoPattern() = default;
    explicit CairoPattern(runtime::Value handle) : handle(std::move(handle)) {}

    static CairoPattern createForSurface(const CairoSurface& surface);
    static CairoPattern createLinear(double x0, double y0, double x1, double y1);
    static CairoPattern createRadial(double cx0, double cy0, double radius0, double cx1, double cy1, double radius1);
    static CairoPattern createRGB(double r, double g, double b);
    static CairoPattern createRGBA(double r, double g, double b, double a);
    static void addColorStopRGBA(const CairoPattern& pattern, double offset, double r, double g, double b, double a);

    // Extend codes: 0 none, 1 repeat. Filter codes: 1 good, 3 nearest.
    static int32_t get_extend(const CairoPattern& pattern);
    static int32_t set_extend(const CairoPattern& pattern, int32_t value);
    static int32_t set_filter(const CairoPattern& pattern, int32_t value);
    // The matrix maps user space to pattern space.
    static math::Matrix3 get_matrix(const CairoPattern& pattern);
    static math::Matrix3 set_matrix(const CairoPattern& pattern, const math::Matrix3& value);

    [[nodiscard]] bool isNull() const noexcept { return handle.isNull(); }

    runtime::Value handle;
    // The pixels of the surface a surface pattern paints, kept alive with the pattern.
    runtime::Ref<runtime::Object> pixels_;
};

}  // namespace wren::graphics::cairo

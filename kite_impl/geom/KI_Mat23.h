// Internal 2x3 affine matrix behind kite::geom::Mat23: (x, y) maps to
// (a*x + b*y + tx, c*x + d*y + ty). get() reuses a pooled matrix as it was left.
#pragma once

#include "kite_impl/util/KI_Hook.h"

namespace kite::geom {
class Mat23;
}

namespace kite_impl::geom {

struct KI_Mat23 {
    kite::geom::Mat23* outer = nullptr;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    kite_impl::util::KI_Hook<void()> _invalidate;
    KI_Mat23* next = nullptr;

    static inline KI_Mat23* ki_pool = nullptr;

    // The first pooled matrix, entries and links untouched, or a new all-zero matrix.
    [[nodiscard]] static KI_Mat23* get();
};

}  // namespace kite_impl::geom

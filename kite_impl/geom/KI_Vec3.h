// Internal 3-vector behind kite::geom::Vec3 (impulse results). It stays with its public vector,
// which is pooled as a whole, so it has no free list of its own.
#pragma once

#include "kite_impl/util/KI_Hook.h"

namespace kite::geom {
class Vec3;
}

namespace kite_impl::geom {

struct KI_Vec3 {
    kite::geom::Vec3* outer = nullptr;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool immutable = false;
    kite_impl::util::KI_Hook<void()> _validate;
};

}  // namespace kite_impl::geom

// Public axis-aligned box over a kite_impl::geom::KI_AABB, which it takes from the box free list
// and gives back when it dies.
#pragma once

#include "runtime/Object.h"

namespace kite_impl::geom {
struct KI_AABB;
}

namespace kite::geom {

class AABB : public runtime::Object {
public:
    explicit AABB(double x = 0.0, double y = 0.0, double width = 0.0, double height = 0.0);
    ~AABB() override;

    kite_impl::geom::KI_AABB* ki_inner = nullptr;
};

}  // namespace kite::geom

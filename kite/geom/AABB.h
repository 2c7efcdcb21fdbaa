// Public axis-aligned box over a kite_impl::geom::KI_AABB, which it takes from the box free list
// and gives back when it dies.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_AABB;
}

namespace kite::geom {

class Vec2;

class AABB : public runtime::Object {
    RUNTIME_CLASS(AABB);

public:
    explicit AABB(double x = 0.0, double y = 0.0, double width = 0.0, double height = 0.0);
    ~AABB() override;

    // Moves the box keeping its width (height); an unchanged value tells nobody.
    double set_x(double x);
    double set_y(double y);
    // Corner views, made once: reads follow the box, writes move the corner of a mutable box.
    [[nodiscard]] runtime::Ref<Vec2> get_min();
    [[nodiscard]] runtime::Ref<Vec2> get_max();
    // "{ x: X y: Y w: W h: H }" after validation.
    [[nodiscard]] std::string toString() const;

    kite_impl::geom::KI_AABB* ki_inner = nullptr;
};

}  // namespace kite::geom

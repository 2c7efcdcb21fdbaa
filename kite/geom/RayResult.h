// A ray-cast hit: the shape, the distance along the ray, the surface normal and whether the ray
// started inside the shape. Hand it back with dispose when done; the wrapper is then reused.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_ConvexRayResult;
}
namespace kite::shape {
class Shape;
}

namespace kite::geom {

class Vec2;

class RayResult : public runtime::Object {
    RUNTIME_CLASS(RayResult);

public:
    RayResult() = default;
    // A result dropped without dispose takes its record with it.
    ~RayResult() override;

    [[nodiscard]] runtime::Ref<Vec2> get_normal() const;
    [[nodiscard]] double get_distance() const;
    [[nodiscard]] bool get_inner() const;
    [[nodiscard]] runtime::Ref<kite::shape::Shape> get_shape() const;
    void dispose();
    // "{ shape: S distance: D ?inner: B }".
    [[nodiscard]] std::string toString() const;

    kite_impl::geom::KI_ConvexRayResult* ki_inner = nullptr;
};

// A convex-cast hit, joined to its record the same way.
class ConvexResult : public runtime::Object {
    RUNTIME_CLASS(ConvexResult);

public:
    ConvexResult() = default;
    ~ConvexResult() override;
    // "{ shape: S toi: T }".
    [[nodiscard]] std::string toString() const;
    kite_impl::geom::KI_ConvexRayResult* ki_inner = nullptr;
};

}  // namespace kite::geom

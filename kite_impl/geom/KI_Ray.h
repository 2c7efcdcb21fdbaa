// The record behind a public ray: origin, direction and greatest distance, with the derived
// values the intersection routines use. Tests against boxes and exact intersections with circles
// and convex polygons; shape hits come back as pooled ray results.
#pragma once

#include "runtime/Ref.h"

namespace kite::geom {
class RayResult;
class Vec2;
}  // namespace kite::geom
namespace kite_impl::shape {
struct KI_Circle;
struct KI_Polygon;
}  // namespace kite_impl::shape

namespace kite_impl::geom {

struct KI_AABB;
struct KI_Vec2;

struct KI_Ray {
    runtime::Ref<kite::geom::Vec2> origin;
    runtime::Ref<kite::geom::Vec2> direction;
    double maxdist = 0.0;
    double originx = 0.0;
    double originy = 0.0;
    double dirx = 0.0;
    double diry = 0.0;
    double idirx = 0.0;
    double idiry = 0.0;
    double normalx = 0.0;
    double normaly = 0.0;
    double absnormalx = 0.0;
    double absnormaly = 0.0;
    bool zip_dir = false;

    KI_Ray();
    ~KI_Ray();
    KI_Ray(const KI_Ray&) = delete;
    KI_Ray& operator=(const KI_Ray&) = delete;

    void origin_invalidate(KI_Vec2* v);
    void direction_invalidate(KI_Vec2* v);
    // A zero direction has no unit vector: it is refused.
    void validate_dir();
    // A box from the pool holding the ray's reach; the caller owns it.
    [[nodiscard]] KI_AABB* rayAABB() const;
    [[nodiscard]] bool aabbtest(const KI_AABB& box) const;
    [[nodiscard]] double aabbsect(const KI_AABB& box) const;
    [[nodiscard]] runtime::Ref<kite::geom::RayResult> circlesect(shape::KI_Circle* circle, bool inner, double limit) const;
    [[nodiscard]] runtime::Ref<kite::geom::RayResult> polysect(shape::KI_Polygon* polygon, bool inner, double limit) const;
};

}  // namespace kite_impl::geom

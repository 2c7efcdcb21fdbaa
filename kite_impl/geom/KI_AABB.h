// The engine's internal axis-aligned box: shape, body and tree-node bounds, query boxes and the
// value behind kite::geom::AABB. Pooled like KI_Vec2; its corners can be handed out as public
// vectors that stay bound to the box (reading refreshes from the box, writing moves the corner).
#pragma once

#include <string>

#include "kite_impl/util/KI_Hook.h"
#include "kite_impl/util/KI_Recycler.h"
#include "runtime/Ref.h"

namespace kite::geom {
class AABB;
class Vec2;
}  // namespace kite::geom

namespace kite_impl::geom {

struct KI_Vec2;

struct KI_AABB {
    KITE_RECYCLED_MEMORY

    // The bounds lead: overlap tests read nothing else, and on one cache line they cost one miss.
    double minx = 0.0;
    double miny = 0.0;
    double maxx = 0.0;
    double maxy = 0.0;
    kite_impl::util::KI_Hook<void(KI_AABB*)> _invalidate;
    kite_impl::util::KI_Hook<void()> _validate;
    bool _immutable = false;
    kite::geom::AABB* outer = nullptr;
    KI_AABB* next = nullptr;
    runtime::Ref<kite::geom::Vec2> wrap_min;
    runtime::Ref<kite::geom::Vec2> wrap_max;
    // True while the box lies in the free list; a second free is refused.
    bool ki_pooled = false;

    static inline KI_AABB* ki_pool = nullptr;

    // From the free list (nothing but the corners reset) or new.
    [[nodiscard]] static KI_AABB* get(double minx, double miny, double maxx, double maxy);
    // Cuts the public view, drops both corner views and hooks, pushes the box onto the free list.
    static void free(KI_AABB* box);

    [[nodiscard]] kite::geom::Vec2* getmin();
    [[nodiscard]] kite::geom::Vec2* getmax();
    void dom_min();
    void dom_max();
    void mod_min(KI_Vec2* v);
    void mod_max(KI_Vec2* v);

    [[nodiscard]] double width() const { return maxx - minx; }
    [[nodiscard]] double height() const { return maxy - miny; }
    [[nodiscard]] double perimeter() const { return 2.0 * (width() + height()); }
    // Boxes that only touch overlap.
    [[nodiscard]] static bool overlap(const KI_AABB& a, const KI_AABB& b) {
        return a.maxy >= b.miny && b.maxy >= a.miny && a.maxx >= b.minx && b.maxx >= a.minx;
    }
    static void combine(const KI_AABB& a, const KI_AABB& b, KI_AABB& c);

    [[nodiscard]] std::string toString() const;

private:
    kite::geom::Vec2* corner_(runtime::Ref<kite::geom::Vec2>& wrap, double x, double y, bool isMax);
};

}  // namespace kite_impl::geom

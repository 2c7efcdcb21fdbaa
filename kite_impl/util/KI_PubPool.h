// Free lists of the recycled public geometry objects (2-D and 3-D vectors, polygons), threaded
// through each object's ki_pool field. A pooled object is kept alive by the list itself.
#pragma once

#include "runtime/Exception.h"
#include "runtime/Ref.h"

namespace kite::geom {
class GeomPoly;
class Vec3;
class Vec2;
}  // namespace kite::geom

namespace kite_impl::util {

struct KI_PubPool {
    static inline kite::geom::GeomPoly* poolGeomPoly = nullptr;
    static inline kite::geom::Vec3* poolVec3 = nullptr;
    static inline kite::geom::Vec2* poolVec2 = nullptr;

    // The object released last, or null when the list is empty; its ki_pool is cleared.
    template <class P>
    [[nodiscard]] static runtime::Ref<P> take(P*& head) {
        P* p = head;
        if (!p) return nullptr;
        head = p->ki_pool;
        p->ki_pool = nullptr;
        p->ki_pooled = false;
        return runtime::Ref<P>::adopt(p);  // the list's reference passes to the caller
    }

    // Pushes p; the list takes a reference of its own. Releasing a pooled object again would
    // close the list into a cycle, so it is refused.
    template <class P>
    static void give(P*& head, P* p) {
        if (p->ki_pooled) throw runtime::Exception("Object released to its pool twice");
        p->retain();
        p->ki_pool = head;
        p->ki_pooled = true;
        head = p;
    }
};

}  // namespace kite_impl::util

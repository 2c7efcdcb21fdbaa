#include "kite_impl/geom/KI_ConvexRayResult.h"

#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/shape/Shape.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "runtime/Exception.h"

namespace kite_impl::geom {

runtime::Ref<kite::geom::RayResult> KI_ConvexRayResult::getRay(const runtime::Ref<kite::geom::Vec2>& normal,
                                                               double time, bool inner, kite::shape::Shape* shape) {
    KI_ConvexRayResult* r = rayPool;
    runtime::Ref<kite::geom::RayResult> pub;
    if (r) {
        rayPool = r->next;
        r->next = nullptr;
        r->ki_pooled = false;
        pub = runtime::Ref<kite::geom::RayResult>(r->ray);
        r->ki_held = nullptr;
    } else {
        internal = true;
        pub = runtime::make<kite::geom::RayResult>();
        internal = false;
        r = new KI_ConvexRayResult();
        r->ray = pub.get();
        pub->ki_inner = r;
    }
    r->normal = normal;
    normal->ki_inner->_immutable = true;
    r->toiDistance = time;
    r->inner = inner;
    r->shape = runtime::Ref<kite::shape::Shape>(shape);
    return pub;
}

void KI_ConvexRayResult::release() {
    for (auto* v : {&normal, &position}) {
        if (*v && (*v)->ki_inner) {
            (*v)->ki_inner->_immutable = false;
            (*v)->dispose();
        }
    }
    shape = nullptr;
    toiDistance = 0;
}

void KI_ConvexRayResult::free() {
    if (ki_pooled) throw runtime::Exception("A cast result was freed twice");
    release();
    ki_pooled = true;
    KI_ConvexRayResult*& pool = convex ? convexPool : rayPool;
    ki_held = convex ? runtime::Ref<runtime::Object>(convex) : runtime::Ref<runtime::Object>(ray);
    next = pool;
    pool = this;
}

}  // namespace kite_impl::geom

#include "kite/geom/Ray.h"

#include <limits>

#include "kite/geom/Vec2.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_Ray.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(kite::geom::Ray, "kite.geom.Ray", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::geom::Ray& o) { return kite_impl::innerHandle(o, &kite::geom::Ray::ki_inner); });
    using R = kite::geom::Ray;
    c.constructor([](runtime::Args a) {
        return runtime::make<R>(runtime::arg<kite::geom::Vec2*>(a, 0), runtime::arg<kite::geom::Vec2*>(a, 1));
    });
}

namespace kite::geom {

Ray::Ray(Vec2* origin, Vec2* direction) : record_(std::make_unique<kite_impl::geom::KI_Ray>()) {
    ki_inner = record_.get();
    if (!origin || !direction) runtime::throwNullReference();
    const double ox = origin->get_x();
    const double oy = origin->get_y();
    ki_inner->origin->setxy(ox, oy);
    origin->disposeIfWeak();
    const double dx = direction->get_x();
    const double dy = direction->get_y();
    ki_inner->direction->setxy(dx, dy);
    direction->disposeIfWeak();
    ki_inner->zip_dir = true;
    ki_inner->maxdist = std::numeric_limits<double>::infinity();
}

Ray::~Ray() = default;

runtime::Ref<Vec2> Ray::get_origin() const { return ki_inner->origin; }
runtime::Ref<Vec2> Ray::get_direction() const { return ki_inner->direction; }

}  // namespace kite::geom

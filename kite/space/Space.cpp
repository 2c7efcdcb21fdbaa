#include "kite/space/Space.h"

#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/BodyList.h"
#include "kite/space/Broadphase.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_Space.h"

namespace kite::space {

using kite_impl::space::KI_Space;

Space::Space(kite::geom::Vec2* gravity, Broadphase* broadphase) : __record(std::make_unique<KI_Space>(broadphase)) {
    ki_inner = __record.get();
    ki_inner->outer = this;
    if (gravity) {
        ki_inner->gravityx = gravity->get_x();
        ki_inner->gravityy = gravity->get_y();
        gravity->disposeIfWeak();
    }
}

Space::~Space() = default;

runtime::Ref<kite::geom::Vec2> Space::get_gravity() { return ki_inner->getgravity(); }

runtime::Ref<kite::phys::BodyList> Space::get_bodies() const { return ki_inner->wrap_bodies; }

runtime::Ref<kite::geom::RayResult> Space::rayCast(kite::geom::Ray* ray, bool inner,
                                                   kite::dynamics::InteractionFilter* filter) {
    return ki_inner->bphase->rayCast(ray->ki_inner, inner, filter ? filter->ki_inner : nullptr);
}

runtime::Ref<kite::phys::BodyList> Space::bodiesInCircle(kite::geom::Vec2* position, double radius, bool containment,
                                                         kite::dynamics::InteractionFilter* filter,
                                                         kite::phys::BodyList* output) {
    const double x = position->get_x();
    const double y = position->get_y();
    auto found = ki_inner->bphase->bodiesInCircle(x, y, radius, containment, filter ? filter->ki_inner : nullptr, output);
    position->disposeIfWeak();
    return found;
}

}  // namespace kite::space

#include "kite/space/Space.h"

#include <optional>
#include "kite/callbacks/ListenerList.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Ray.h"
#include "kite/geom/RayResult.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/BodyList.h"
#include "kite/space/Broadphase.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_Space.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(kite::space::Space, "kite.space.Space", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::space::Space& o) { return kite_impl::innerHandle(o, &kite::space::Space::ki_inner); });
    using kite::geom::Vec2;
    using S = kite::space::Space;
    // Null gravity is none, a null broad phase the default one.
    c.constructor([](runtime::Args a) {
        return runtime::make<S>(runtime::argOr<Vec2*>(a, 0, nullptr),
                                runtime::argOr<kite::space::Broadphase*>(a, 1, nullptr));
    });
    c.method("step", 3, [](S& s, runtime::Args a) {
        // Each count repeats a solver pass over every constraint and contact of the step.
        const auto iterations = [a](size_t at) {
            const auto count = runtime::argOr<std::optional<int32_t>>(a, at, std::nullopt);
            if (count) runtime::limits::within(*count, runtime::limits::MaxIterations, "Iteration count");
            return count;
        };
        s.step(runtime::arg<double>(a, 0), iterations(1), iterations(2));
        return runtime::Value();
    });
    c.method("clear", &S::clear);
    // A null filter lets everything through; a null output list gives a new one.
    c.method("rayCast", 3, [](S& s, runtime::Args a) {
        return runtime::Value(s.rayCast(runtime::arg<kite::geom::Ray*>(a, 0), runtime::argOr<bool>(a, 1, false),
                                        runtime::argOr<kite::dynamics::InteractionFilter*>(a, 2, nullptr)));
    });
    c.method("bodiesInCircle", 5, [](S& s, runtime::Args a) {
        return runtime::Value(s.bodiesInCircle(runtime::arg<Vec2*>(a, 0), runtime::arg<double>(a, 1),
                                               runtime::argOr<bool>(a, 2, false),
                                               runtime::argOr<kite::dynamics::InteractionFilter*>(a, 3, nullptr),
                                               runtime::argOr<kite::phys::BodyList*>(a, 4, nullptr)));
    });
}

namespace kite::space {

using kite_impl::space::KI_Space;

namespace {
kite_impl::geom::KI_Vec2* gravityRecord(kite::geom::Vec2* gravity) {
    if (!gravity) return nullptr;
    (void)gravity->get_x();  // validated and checked alive before its record is read
    return gravity->ki_inner;
}
}  // namespace

Space::Space(kite::geom::Vec2* gravity, Broadphase* broadphase)
    : record_(std::make_unique<KI_Space>(gravityRecord(gravity), broadphase)) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    if (gravity) gravity->disposeIfWeak();
}

Space::~Space() = default;

runtime::Ref<kite::geom::Vec2> Space::get_gravity() {
    if (!ki_inner->wrap_gravity) ki_inner->getgravity();
    return ki_inner->wrap_gravity;
}

void Space::step(double deltaTime, std::optional<int32_t> velocityIterations,
                 std::optional<int32_t> positionIterations) {
    ki_inner->step(deltaTime, velocityIterations.value_or(10), positionIterations.value_or(10));
}

void Space::clear() { ki_inner->clear(); }

runtime::Ref<kite::phys::BodyList> Space::get_bodies() const { return ki_inner->wrap_bodies; }

runtime::Ref<kite::callbacks::ListenerList> Space::get_listeners() const { return ki_inner->wrap_listeners; }
runtime::Ref<kite::constraint::ConstraintList> Space::get_constraints() const { return ki_inner->wrap_constraints; }

runtime::Ref<kite::geom::RayResult> Space::rayCast(kite::geom::Ray* ray, bool inner,
                                                   kite::dynamics::InteractionFilter* filter) {
    if (!ray) runtime::throwNullReference();
    return ki_inner->bphase->rayCast(ray->ki_inner, inner, filter ? filter->ki_inner : nullptr);
}

runtime::Ref<kite::phys::BodyList> Space::bodiesInCircle(kite::geom::Vec2* position, double radius, bool containment,
                                                         kite::dynamics::InteractionFilter* filter,
                                                         kite::phys::BodyList* output) {
    if (!position) runtime::throwNullReference();
    const double x = position->get_x();
    const double y = position->get_y();
    auto found = ki_inner->bphase->bodiesInCircle(x, y, radius, containment, filter ? filter->ki_inner : nullptr, output);
    position->disposeIfWeak();
    return found;
}

}  // namespace kite::space

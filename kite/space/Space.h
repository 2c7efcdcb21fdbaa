// The public face of a physics world: gravity, the bodies in it, stepping, clearing and the two
// spatial questions (first ray hit, bodies in a circle). A thin handle over the internal space,
// which it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::space {
struct KI_Space;
}
namespace kite::geom {
class Ray;
class RayResult;
class Vec2;
}  // namespace kite::geom
namespace kite::phys {
class BodyList;
}
namespace kite::dynamics {
class InteractionFilter;
}
namespace kite::callbacks {
class ListenerList;
}
namespace kite::constraint {
class ConstraintList;
}

namespace kite::space {

class Broadphase;

class Space : public runtime::Object {
    RUNTIME_CLASS(Space);

public:
    // Gravity is copied ((0, 0) when null; a weak vector is consumed, another left as it is);
    // the broad phase is the dynamic tree unless SWEEP_AND_PRUNE is asked for.
    explicit Space(kite::geom::Vec2* gravity = nullptr, Broadphase* broadphase = nullptr);
    ~Space() override;

    // The space's own view: writing a component sets the gravity and wakes every body.
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> get_gravity();
    // Adding a body puts it into this world (out of any other first); removing takes it out.
    [[nodiscard]] runtime::Ref<kite::phys::BodyList> get_bodies() const;
    // Adding a listener puts it into this world (out of any other first); removing takes it out.
    [[nodiscard]] runtime::Ref<kite::callbacks::ListenerList> get_listeners() const;
    // The joints in this world; adding one puts it in (its bodies must all be set), removing
    // takes it out.
    [[nodiscard]] runtime::Ref<kite::constraint::ConstraintList> get_constraints() const;

    // One world step of deltaTime seconds; a count of null (absent) is 10. Refused while the
    // space is stepping, its handlers included.
    void step(double deltaTime, std::optional<int32_t> velocityIterations = std::nullopt,
              std::optional<int32_t> positionIterations = std::nullopt);
    // Removes every body, compound, constraint and listener; the space and its gravity stay usable.
    void clear();

    // The closest hit, or null; the caller owns the result and may dispose it.
    [[nodiscard]] runtime::Ref<kite::geom::RayResult> rayCast(kite::geom::Ray* ray, bool inner = false,
                                                              kite::dynamics::InteractionFilter* filter = nullptr);
    // Bodies with a shape overlapping the circle (inside it with containment), added to `output`
    // (a new list when null), which is returned. A weak position is consumed.
    runtime::Ref<kite::phys::BodyList> bodiesInCircle(kite::geom::Vec2* position, double radius, bool containment = false,
                                                      kite::dynamics::InteractionFilter* filter = nullptr,
                                                      kite::phys::BodyList* output = nullptr);

    kite_impl::space::KI_Space* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::space::KI_Space> record_;
};

}  // namespace kite::space

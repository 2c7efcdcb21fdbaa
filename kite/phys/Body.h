// A rigid body: a handle that owns its internal body record. Spaces and compounds keep the
// bodies they hold alive; a body keeps its shapes alive.
#pragma once

#include <memory>

#include "kite/phys/Interactor.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::phys {
struct KI_Body;
}
namespace kite::geom {
class Vec2;
}
namespace kite::shape {
class ShapeList;
}
namespace kite::space {
class Space;
}
namespace kite::dynamics {
class ArbiterList;
class InteractionFilter;
}
namespace kite::geom {
class Vec3;
}

namespace kite::phys {

class BodyType;

class Body : public Interactor {
    RUNTIME_CLASS(Body);

public:
    // type null means DYNAMIC; the position is copied (a weak vector is disposed).
    explicit Body(const runtime::Ref<BodyType>& type = nullptr, kite::geom::Vec2* position = nullptr);
    ~Body() override;

    [[nodiscard]] runtime::Ref<BodyType> get_type() const;
    runtime::Ref<BodyType> set_type(const runtime::Ref<BodyType>& type);
    [[nodiscard]] runtime::Ref<kite::shape::ShapeList> get_shapes() const;
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> get_position();
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> get_velocity();
    // Read-only view of the centre of mass in world coordinates.
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> get_worldCOM();

    [[nodiscard]] runtime::Ref<kite::space::Space> get_space() const;
    // Moves the body out of its space (if any) and into `space` (if not null) through the spaces'
    // body lists; the same space again does nothing.
    kite::space::Space* set_space(kite::space::Space* space);

    [[nodiscard]] bool get_allowRotation() const;
    bool set_allowRotation(bool allow);

    // velocity += impulse / mass; at `pos`, angular velocity += (r x impulse) / inertia. With
    // sleepable, a sleeping body ignores the impulse and an awake one is not woken by it. Weak
    // vectors are consumed.
    Body* applyImpulse(kite::geom::Vec2* impulse, kite::geom::Vec2* pos = nullptr, bool sleepable = false);
    // The summed impulse its collision arbiters' contacts gave this body in the last step, as a
    // pooled (x, y, angular) vector; only arbiters shared with `body` when it is given.
    [[nodiscard]] runtime::Ref<kite::geom::Vec3> normalImpulse(Body* body = nullptr, bool freshOnly = false);
    // The body's active arbiters, read-only.
    [[nodiscard]] runtime::Ref<kite::dynamics::ArbiterList> get_arbiters();
    // One filter object shared by every shape of the body.
    Body* setShapeFilters(kite::dynamics::InteractionFilter* filter);
    // "(dynamic)#id", "(static)#id", "(kinematic)#id", or "(space::world)#id" for a world body.
    [[nodiscard]] std::string toString() const override;

    kite_impl::phys::KI_Body* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::phys::KI_Body> record_;
};

}  // namespace kite::phys

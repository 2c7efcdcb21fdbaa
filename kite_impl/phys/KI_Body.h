// The internal rigid body: type, pose and the pose at the start of the step, velocities and
// forces, its shapes, arbiters and joints, its sleeping record, the continuous-collision fields
// and the mass properties and bounds cached behind stale flags (invalidate raises, validate
// recomputes on demand; see the mass section of the source).
#pragma once

#include <cstdint>

#include "kite_impl/phys/KI_Interactor.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::phys {
class Body;
class BodyType;
}  // namespace kite::phys
namespace kite::shape {
class Shape;
class ShapeList;
}  // namespace kite::shape
namespace kite::geom {
class Vec2;
}
namespace kite::dynamics {
class ArbiterList;
}
namespace kite_impl::geom {
struct KI_AABB;
struct KI_Vec2;
}  // namespace kite_impl::geom
namespace kite_impl::dynamics {
struct KI_Arbiter;
}
namespace kite_impl::constraint {
struct KI_Constraint;
}
namespace kite_impl::space {
struct KI_Component;
}
namespace kite_impl::util {
template <class Traits>
struct KI_TList;
}

namespace kite_impl::phys {

struct KI_Body : KI_Interactor {
    static constexpr int32_t STATIC = 1;
    static constexpr int32_t DYNAMIC = 2;
    static constexpr int32_t KINEMATIC = 3;

    // The fields are grouped by the step's walks over bodies, each group one cache line long, so
    // that a walk touches as few lines of each body as it can.
    kite::phys::Body* outer = nullptr;
    KI_Compound* compound = nullptr;
    runtime::Ref<kite::shape::ShapeList> wrap_shapes;
    // Read-only public view of `arbiters`, made on first need.
    runtime::Ref<kite::dynamics::ArbiterList> wrap_arbiters;

    // Pose and motion: every contact of the solver and every pass over the bodies.
    double posx = 0.0;
    double posy = 0.0;
    double velx = 0.0;
    double vely = 0.0;
    double angvel = 0.0;
    double rot = 0.0;
    double axisx = 0.0;
    double axisy = 1.0;
    // Velocity integration, and the solver's inverse masses.
    double imass = 0.0;
    double iinertia = 0.0;
    double smass = 0.0;
    double sinertia = 0.0;
    double gravMass = 0.0;
    double forcex = 0.0;
    double forcey = 0.0;
    double torque = 0.0;
    // The contact pre-step's surface and kinematic velocities, and the world centre.
    double kinvelx = 0.0;
    double kinvely = 0.0;
    double kinangvel = 0.0;
    double svelx = 0.0;
    double svely = 0.0;
    double worldCOMx = 0.0;
    double worldCOMy = 0.0;
    double sweepRadius = 0.0;
    // Position integration, the moved test and the sleep test.
    double pre_posx = 0.0;
    double pre_posy = 0.0;
    double pre_rot = 0.0;
    double sweepTime = 0.0;
    double sweep_angvel = 0.0;
    double localCOMx = 0.0;
    double localCOMy = 0.0;
    geom::KI_AABB* aabb = nullptr;
    // What the broad phase's pair pass and the narrow phase ask of a body, with its shapes.
    space::KI_Component* component = nullptr;
    space::KI_Space* space = nullptr;
    // The body's shapes, kept alive while listed.
    util::ZNPList_T<shape::KI_Shape> shapes;
    int32_t type = 0;
    bool world = false;
    bool zip_axis = false;
    bool zip_aabb = true;
    bool zip_worldCOM = false;
    bool zip_mass = false;
    bool zip_inertia = false;
    bool zip_gravMass = false;
    bool zip_localCOM = false;
    bool sweepFrozen = false;
    bool bullet = false;
    bool bulletEnabled = false;
    bool disableCCD = false;
    bool kinematicDelaySleep = false;

    util::ZNPList_T<dynamics::KI_Arbiter> arbiters;
    util::ZNPList_T<constraint::KI_Constraint> constraints;
    runtime::Ref<kite::geom::Vec2> wrap_pos;
    runtime::Ref<kite::geom::Vec2> wrap_vel;
    double mass = 0.0;
    int32_t massMode = 0;
    double cmass = 0.0;
    bool nomove = false;
    int32_t gravMassMode = 0;
    double gravMassScale = 1.0;
    bool zip_gravMassScale = false;
    int32_t inertiaMode = 0;
    double inertia = 0.0;
    double cinertia = 0.0;
    bool norotate = false;
    runtime::Ref<kite::geom::Vec2> wrap_localCOM;
    runtime::Ref<kite::geom::Vec2> wrap_worldCOM;

    KI_Body();
    ~KI_Body();

    // Index 0 null, then STATIC, DYNAMIC, KINEMATIC.
    [[nodiscard]] static runtime::Ref<kite::phys::BodyType> types(int32_t code);
    // A space's world body (public), static, immovable, without callback types.
    [[nodiscard]] static runtime::Ref<kite::phys::Body> __static();

    void setupPosition();
    void setupVelocity();
    void pos_invalidate(geom::KI_Vec2* v);
    void pos_validate();
    void vel_invalidate(geom::KI_Vec2* v);
    void vel_validate();
    bool shapes_adder(kite::shape::Shape* s);
    void shapes_subber(kite::shape::Shape* s);
    template <class L>
    void shapes_invalidate(L*) {
        invalidate_shapes();
    }
    void addedToSpace();
    void removedFromSpace();
    void refreshArbiters();
    [[nodiscard]] bool atRest(double dt);
    void validate_axis() {
        if (!zip_axis) return;
        zip_axis = false;
        sincos_();
    }

    void invalidate_mass();
    void invalidate_gravMass();
    void invalidate_inertia();
    void invalidate_type();
    void invalidate_shapes();
    void validate_mass();
    void validate_gravMass();
    void validate_inertia();
    void validate_localCOM();
    void validate_worldCOM();
    // Builds the public world centre-of-mass view once: read-only, refreshed at every read.
    void getworldCOM();
    void worldCOM_validate();
    void aabb_validate();

private:
    void sincos_();
    void setupVec_(runtime::Ref<kite::geom::Vec2>& wrap, double x, double y, bool isPos);
};

}  // namespace kite_impl::phys

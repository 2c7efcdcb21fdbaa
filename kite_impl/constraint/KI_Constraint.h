// The joint record that every joint kind extends: identity, the owning compound and space,
// activity, the stiff or soft (spring) mode with its frequency and damping, force and error
// limits with their break switches, its sleeping record and its callback types and set. The world
// step drives a joint through the virtual solver operations; the shared solver arithmetic (soft
// coefficients, bias and impulse clamping, body turns, the island union, anchor views) lives here
// once. Joints between two bodies build on KI_TwoBodyJoint, those with anchors on KI_AnchoredJoint.
#pragma once

#include <cmath>
#include <cstdint>

#include "kite_impl/util/KI_Hook.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::constraint {
class Constraint;
}
namespace kite::geom {
class Vec2;
}
namespace kite_impl::callbacks {
struct KI_CbSet;
struct KI_CbType;
}  // namespace kite_impl::callbacks
namespace kite_impl::geom {
struct KI_Vec2;
}
namespace kite_impl::phys {
struct KI_Body;
struct KI_Compound;
}  // namespace kite_impl::phys
namespace kite_impl::space {
struct KI_Component;
struct KI_Space;
}  // namespace kite_impl::space

namespace kite_impl::constraint {

struct KI_Constraint {
    kite::constraint::Constraint* outer = nullptr;
    int32_t id = 0;
    phys::KI_Compound* compound = nullptr;
    space::KI_Space* space = nullptr;
    bool active = true;
    bool stiff = true;
    double frequency = 10.0;
    double damping = 1.0;
    double maxForce;
    double maxError;
    bool breakUnderForce = false;
    bool breakUnderError = false;
    bool removeOnBreak = true;
    space::KI_Component* component = nullptr;
    bool ignore = false;
    bool __velocity = false;
    util::ZNPList_T<callbacks::KI_CbType> cbTypes;
    callbacks::KI_CbSet* cbSet = nullptr;
    double pre_dt = -1.0;

    KI_Constraint();
    virtual ~KI_Constraint() = default;
    KI_Constraint(const KI_Constraint&) = delete;
    KI_Constraint& operator=(const KI_Constraint&) = delete;

    void addedToSpace();
    void removedFromSpace();
    void activeInSpace();
    void inactiveOrOutSpace();
    void alloc_cbSet();
    void dealloc_cbSet();
    void insert_cbtype(callbacks::KI_CbType* type);
    // Wakes the joint (and through it its bodies) when it is in a space; setters call it.
    void wake();
    // Guard of the joint setters during a step; it lets everything through, as the setters expect.
    void immutable_midstep(const char* /*name*/) const {}

    // Registration with the joined bodies' joint lists, following active membership in a space.
    virtual void activeBodies() {}
    virtual void inactiveBodies() {}
    // Forgets the accumulated impulse; the next pre-step counts as the first.
    virtual void clearcache() {}
    // Wakes the joint's dynamic bodies.
    virtual void wake_connected() {}
    // Joins this joint's component with those of its dynamic bodies (island building).
    virtual void forest() {}
    // True when the joint ties the bodies of ids id1 and id2 (either order).
    [[nodiscard]] virtual bool pair_exists(int32_t /*id1*/, int32_t /*id2*/) const { return false; }
    virtual void broken() {}
    // The world step's seams. The three that can break report it by returning true; the world
    // then carries out the break.
    virtual void warmStart() {}
    virtual bool preStep(double /*dt*/) { return false; }
    virtual bool applyImpulseVel() { return false; }
    virtual bool applyImpulsePos() { return false; }

    // A joint that reads a body it does not have must not reach the solver; the space asks this
    // before letting it in.
    [[nodiscard]] virtual bool bodiesPresent_() const { return true; }

    void ki_retain();
    void ki_release();

    // The terms of a soft (spring) joint for one step.
    struct Soft {
        double gammaRaw;
        double ig;
        double gamma;
        double biasCoef;
    };
    [[nodiscard]] Soft softCoefficients_(double dt) const;
    // dt bookkeeping at the start of a pre-step: returns the ratio that rescales the accumulated
    // impulse (1 on the first step after creation or a cache clear).
    [[nodiscard]] double rescale_(double dt);
    // Error clamping of a soft joint's bias: a scalar to [-maxError, maxError]; the rows of a
    // vector together to length maxError.
    [[nodiscard]] double clampBias_(double bias) const;
    template <class... Rows>
    void clampBiasLength_(Rows&... bias) const {
        const double l = (... + (bias * bias));
        if (l > maxError * maxError) {
            const double f = maxError / std::sqrt(l);
            ((bias *= f), ...);
        }
    }
    // Impulse clamping of a joint of several rows: true when a joint that breaks under force has
    // an accumulated impulse longer than jMax (left as it is); otherwise a soft joint's is scaled
    // back to length jMax and a stiff joint's is never clamped. Inline: it runs in every
    // velocity iteration.
    template <class... Rows>
    [[nodiscard]] bool limitImpulse_(double jMax, Rows&... j) const {
        const double l = (... + (j * j));
        if (breakUnderForce) return l > jMax * jMax;
        if (!stiff && l > jMax * jMax) {
            const double f = jMax / std::sqrt(l);
            ((j *= f), ...);
        }
        return false;
    }

    // The body rotation update of position passes: exact axes for large turns, a series for small.
    static void rotateBody_(phys::KI_Body* b, double dr);
    // Island union of the joint's component with a dynamic body's.
    void joinBody_(phys::KI_Body* b);
    static void wakeBody_(phys::KI_Body* b);
    void addToBody_(phys::KI_Body* b);
    void removeFromBody_(phys::KI_Body* b);
    // Rotates a local vector by a body's axes.
    static void rotateLocal_(const phys::KI_Body* b, double lx, double ly, double& ox, double& oy);

    // Anchor views: a public vector that shows (and edits) a pair of local coordinates of this
    // record through its validate and invalidate hooks.
    static runtime::Ref<kite::geom::Vec2> makeView_(double x, double y, util::KI_Hook<void()> validate,
                                                    util::KI_Hook<void(geom::KI_Vec2*)> invalidate);
    // Copies an argument vector into a view (running the view's hooks when it changes), then
    // consumes a weak argument.
    static void assignView_(kite::geom::Vec2* view, kite::geom::Vec2* arg);
    static void writeView_(kite::geom::Vec2* view, double x, double y);
    static void detachView_(runtime::Ref<kite::geom::Vec2>& view);
};

}  // namespace kite_impl::constraint

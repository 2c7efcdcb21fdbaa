// A constraint of any number of dimensions whose meaning is given by a subclass: it overrides the
// hooks below, and the engine runs pre-step, warm start, velocity and position iterations,
// softness and breaking on the vectors the hooks fill. Every hook of this class does nothing, so
// a plain UserConstraint applies no impulse.
//
// The bodies it acts on are registered with registerBody; each hook works in place on the
// record's own vectors, which hold `dim` entries (`eff` holds the packed lower triangle of the
// symmetric effective mass, column by column: dim * (dim + 1) / 2 entries).
#pragma once

#include "runtime/ClassDecl.h"

#include <cstdint>
#include <vector>

#include "kite/constraint/Constraint.h"

namespace kite::phys {
class Body;
}
namespace kite::geom {
class Vec3;
}
namespace kite_impl::constraint {
struct KI_UserConstraint;
}

namespace kite::constraint {

class UserConstraint : public Constraint {
    RUNTIME_CLASS(UserConstraint);

public:
    explicit UserConstraint(int32_t dimensions, bool velocityOnly = false);

    // One use of oldBody is replaced by newBody (either may be null); a body stays registered
    // while any use of it remains. Returns newBody. Refused during a space step.
    kite::phys::Body* registerBody(kite::phys::Body* oldBody, kite::phys::Body* newBody);

    // First call of every pre-step.
    virtual void __validate() {}
    // In every pre-step and at the start of every position iteration.
    virtual void __prepare() {}
    virtual void __eff_mass(std::vector<double>& /*eff*/) {}
    virtual void __position(std::vector<double>& /*err*/) {}
    virtual void __velocity(std::vector<double>& /*err*/) {}
    virtual void __clamp(std::vector<double>& /*imp*/) {}
    // Writes into out the linear (x, y) and angular (z) impulse that body takes for imp.
    virtual void __impulse(std::vector<double>& /*imp*/, kite::phys::Body* /*body*/, kite::geom::Vec3* /*out*/) {}
    virtual void __broken() {}

    kite_impl::constraint::KI_UserConstraint* ki_inner_zn = nullptr;
};

}  // namespace kite::constraint

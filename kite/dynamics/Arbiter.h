// Public views of the interaction records of shape pairs: Arbiter (sensor arbiters are shown as
// plain arbiters), CollisionArbiter with the summed normal impulse of its solved contacts, and
// FluidArbiter. A view is made once by its record's wrapper() and stays with the record, through
// every reuse of the record from its pool.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::dynamics {
struct KI_Arbiter;
}
namespace kite::geom {
class Vec3;
}
namespace kite::phys {
class Body;
}

namespace kite::dynamics {

class Arbiter : public runtime::Object {
    RUNTIME_CLASS(Arbiter);

public:
    Arbiter() = default;

    // "CollisionArbiter(Circle#12|Polygon#15)[SD]<-ACCEPT_ONCE", or the kind and
    // "(object-pooled)" while the record waits in its pool.
    [[nodiscard]] std::string toString() const;

    kite_impl::dynamics::KI_Arbiter* ki_inner = nullptr;
};

class CollisionArbiter : public Arbiter {
    RUNTIME_CLASS(CollisionArbiter);

public:
    // The summed (x, y, angular) impulse of the solved contacts on `body` (on the second body when
    // null, or any other body), as a pooled vector. With freshOnly, contacts made before this step
    // count nothing.
    [[nodiscard]] runtime::Ref<kite::geom::Vec3> normalImpulse(kite::phys::Body* body = nullptr, bool freshOnly = false);
};

class FluidArbiter : public Arbiter {
    RUNTIME_CLASS(FluidArbiter);
};

}  // namespace kite::dynamics

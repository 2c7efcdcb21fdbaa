// Public view of one contact point of a collision arbiter, made once by the contact record and
// kept with it.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::dynamics {
struct KI_Contact;
}
namespace kite::geom {
class Vec3;
}
namespace kite::phys {
class Body;
}

namespace kite::dynamics {

class Contact : public runtime::Object {
    RUNTIME_CLASS(Contact);

public:
    // The last step's accumulated normal impulse of this contact as (x, y, angular) on `body`: the
    // arbiter's first body gets it negated, any other body (or null) counts as the second.
    [[nodiscard]] runtime::Ref<kite::geom::Vec3> normalImpulse(kite::phys::Body* body = nullptr);
    // "{Contact}", or "{object-pooled}" without a live arbiter.
    [[nodiscard]] std::string toString() const;

    kite_impl::dynamics::KI_Contact* ki_inner = nullptr;
};

}  // namespace kite::dynamics

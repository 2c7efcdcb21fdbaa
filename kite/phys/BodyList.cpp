#include "kite/phys/BodyList.h"

#include "kite/phys/Body.h"
#include "kite_impl/phys/KI_Body.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::BodyList, "kite.phys.BodyList", runtime::Object) {
    using L = kite::phys::BodyList;
    c.method("at", &L::at).method("toString", &L::toString);
}

namespace kite::phys {

runtime::Ref<Body> BodyListTraits::outerOf(kite_impl::phys::KI_Body* e) { return e ? runtime::Ref<Body>(e->outer) : nullptr; }

kite_impl::phys::KI_Body* BodyListTraits::innerOf(Body* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::phys

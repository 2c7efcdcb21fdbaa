#include "kite/phys/CompoundList.h"

#include "kite/phys/Compound.h"
#include "kite_impl/phys/KI_Compound.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::CompoundList, "kite.phys.CompoundList", runtime::Object) {
    using L = kite::phys::CompoundList;
    c.method("at", &L::at).method("remove", &L::remove).method("toString", &L::toString);
}

namespace kite::phys {

runtime::Ref<Compound> CompoundListTraits::outerOf(kite_impl::phys::KI_Compound* e) { return e ? runtime::Ref<Compound>(e->outer) : nullptr; }

kite_impl::phys::KI_Compound* CompoundListTraits::innerOf(Compound* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::phys

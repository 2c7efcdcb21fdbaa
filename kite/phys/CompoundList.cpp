#include "kite/phys/CompoundList.h"

#include "kite/phys/Compound.h"
#include "kite_impl/phys/KI_Compound.h"

namespace kite::phys {

runtime::Ref<Compound> CompoundListTraits::outerOf(kite_impl::phys::KI_Compound* e) { return e ? runtime::Ref<Compound>(e->outer) : nullptr; }

kite_impl::phys::KI_Compound* CompoundListTraits::innerOf(Compound* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::phys

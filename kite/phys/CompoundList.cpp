#include "kite/phys/CompoundList.h"

#include "kite/phys/Compound.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/phys/KI_Compound.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::CompoundList, "kite.phys.CompoundList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "length", "at", "remove", "iterator", "toString"});
}

namespace kite::phys {

namespace {
[[maybe_unused]] const runtime::ClassInfo& compoundIteratorClass =
    kite::util::registerIteratorClass<CompoundListTraits>("kite.phys.CompoundIterator");
}

runtime::Ref<Compound> CompoundListTraits::outerOf(kite_impl::phys::KI_Compound* e) { return e ? runtime::Ref<Compound>(e->outer) : nullptr; }

kite_impl::phys::KI_Compound* CompoundListTraits::innerOf(Compound* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::phys

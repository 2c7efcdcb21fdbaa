#include "kite/phys/InteractorList.h"

#include "kite/phys/Interactor.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/phys/KI_Interactor.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::InteractorList, "kite.phys.InteractorList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "length", "at", "iterator", "toString"});
}

namespace kite::phys {

namespace {
[[maybe_unused]] const runtime::ClassInfo& interactorIteratorClass =
    kite::util::registerIteratorClass<InteractorListTraits>("kite.phys.InteractorIterator");
}

runtime::Ref<Interactor> InteractorListTraits::outerOf(kite_impl::phys::KI_Interactor* e) {
    return e ? runtime::Ref<Interactor>(e->outer_i) : nullptr;
}

kite_impl::phys::KI_Interactor* InteractorListTraits::innerOf(Interactor* p) { return p ? p->ki_inner_i : nullptr; }

}  // namespace kite::phys

#include "kite/phys/InteractorList.h"

#include "kite/phys/Interactor.h"
#include "kite_impl/phys/KI_Interactor.h"

namespace kite::phys {

runtime::Ref<Interactor> InteractorListTraits::outerOf(kite_impl::phys::KI_Interactor* e) {
    return e ? runtime::Ref<Interactor>(e->outer_i) : nullptr;
}

kite_impl::phys::KI_Interactor* InteractorListTraits::innerOf(Interactor* p) { return p ? p->ki_inner_i : nullptr; }

}  // namespace kite::phys

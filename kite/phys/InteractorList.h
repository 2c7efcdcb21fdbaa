// Public list of interactors (record: kite_impl::util::KI_TList over KI_Interactor records),
// read-only in use: bodies, shapes and compounds seen through their common base.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::phys {
struct KI_Interactor;
}

namespace kite::phys {

class Interactor;
class InteractorList;

struct InteractorListTraits {
    using Elt = kite_impl::phys::KI_Interactor;
    using Pub = Interactor;
    using PubList = InteractorList;
    [[nodiscard]] static runtime::Ref<Interactor> outerOf(kite_impl::phys::KI_Interactor* e);
    [[nodiscard]] static kite_impl::phys::KI_Interactor* innerOf(Interactor* p);
};

class InteractorList : public kite::util::TList<InteractorListTraits> {
    RUNTIME_CLASS(InteractorList);
};
using InteractorIterator = kite::util::TIterator<InteractorListTraits>;

}  // namespace kite::phys

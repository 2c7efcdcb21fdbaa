// Public list of compounds (record: kite_impl::util::KI_CompoundList), a view over an engine list.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::phys {
struct KI_Compound;
}

namespace kite::phys {

class Compound;
class CompoundList;

struct CompoundListTraits {
    using Elt = kite_impl::phys::KI_Compound;
    using Pub = Compound;
    using PubList = CompoundList;
    [[nodiscard]] static runtime::Ref<Compound> outerOf(kite_impl::phys::KI_Compound* e);
    [[nodiscard]] static kite_impl::phys::KI_Compound* innerOf(Compound* p);
};

class CompoundList : public kite::util::TList<CompoundListTraits> {
    RUNTIME_CLASS(CompoundList);
};
using CompoundIterator = kite::util::TIterator<CompoundListTraits>;

}  // namespace kite::phys

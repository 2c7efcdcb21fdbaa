// Public list of arbiters (record: kite_impl::util::KI_ArbiterList), read-only in use: only
// active arbiters count, so its length, validation and indexed read are its own.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::dynamics {
struct KI_Arbiter;
}

namespace kite::dynamics {

class Arbiter;
class ArbiterList;

struct ArbiterListTraits {
    using Elt = kite_impl::dynamics::KI_Arbiter;
    using Pub = Arbiter;
    using PubList = ArbiterList;
    [[nodiscard]] static runtime::Ref<Arbiter> outerOf(kite_impl::dynamics::KI_Arbiter* e);
    [[nodiscard]] static kite_impl::dynamics::KI_Arbiter* innerOf(Arbiter* p);
};

class ArbiterList : public kite::util::TList<ArbiterListTraits> {
    RUNTIME_CLASS(ArbiterList);

    [[nodiscard]] int32_t ki_gl() override;
    // Walks active arbiters only, forward from the cursor or again from the head.
    [[nodiscard]] runtime::Ref<Arbiter> at(int32_t index) override;
};
using ArbiterIterator = kite::util::TIterator<ArbiterListTraits>;

}  // namespace kite::dynamics

namespace kite_impl::util {
using KI_ArbiterList = KI_TList<kite::dynamics::ArbiterListTraits>;
}

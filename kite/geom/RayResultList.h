// Public lists of cast results. Their engine lists hold the public result objects themselves,
// kept alive while listed; the lists never dispose a result.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite::geom {

class ConvexResult;
class ConvexResultList;
class RayResult;
class RayResultList;

// The same mapping for both result kinds: the element is its own record in the engine list.
template <class R, class L>
struct SelfListedTraits {
    using Elt = R;
    using Pub = R;
    using PubList = L;
    [[nodiscard]] static runtime::Ref<R> outerOf(R* e) { return runtime::Ref<R>(e); }
    [[nodiscard]] static R* innerOf(R* p) { return p; }
    static void onInserted(R* p) {
        if (p) p->retain();
    }
    static void onRemoved(R* p) { p->release(); }
    static void releaseElements(kite_impl::util::ZNPList_T<R>& list) {
        for (auto* n = list.head; n; n = n->next)
            if (n->elt) n->elt->release();
    }
};

using RayResultListTraits = SelfListedTraits<RayResult, RayResultList>;
using ConvexResultListTraits = SelfListedTraits<ConvexResult, ConvexResultList>;

class RayResultList : public kite::util::TList<RayResultListTraits> {
    RUNTIME_CLASS(RayResultList);
};
using RayResultIterator = kite::util::TIterator<RayResultListTraits>;
class ConvexResultList : public kite::util::TList<ConvexResultListTraits> {
    RUNTIME_CLASS(ConvexResultList);
};
using ConvexResultIterator = kite::util::TIterator<ConvexResultListTraits>;

}  // namespace kite::geom

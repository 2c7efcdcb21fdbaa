// A walk over a linked list whose elements lie far apart in memory. The chase for the elements
// ahead starts early, one link per element of distance, so that their records have arrived when
// the walk gets there: Stages names the three steps of the chase, each reading only what the one
// before asked for a turn earlier — `far` for the element three on, `near` for the one two on,
// `last` for the next one. Only nodes after the current one are read, which a walk taking its
// current node off the list leaves in place.
#pragma once

#include "kite_impl/util/ZNPNode_T.h"

namespace kite_impl::util {

template <class T, class Stages>
class KI_WalkAhead {
public:
    explicit KI_WalkAhead(ZNPNode_T<T>* head) {
        if (!head) return;
        a1_ = head->next;
        a2_ = a1_ ? a1_->next : nullptr;
        a3_ = a2_ ? a2_->next : nullptr;
        Stages::far(head->elt);
        if (a1_) Stages::far(a1_->elt);
        if (a2_) Stages::far(a2_->elt);
        Stages::near(head->elt);
        if (a1_) Stages::near(a1_->elt);
        Stages::last(head->elt);
    }

    // Called once per element, before the current one is visited.
    void advance() {
        if (a3_) {
            __builtin_prefetch(a3_->next);
            Stages::far(a3_->elt);
            a3_ = a3_->next;
        }
        if (a2_) {
            Stages::near(a2_->elt);
            a2_ = a2_->next;
        }
        if (a1_) {
            Stages::last(a1_->elt);
            a1_ = a1_->next;
        }
    }

private:
    ZNPNode_T<T>* a1_ = nullptr;
    ZNPNode_T<T>* a2_ = nullptr;
    ZNPNode_T<T>* a3_ = nullptr;
};

}  // namespace kite_impl::util

// Internal callback type: the hub that knows every listener naming it, every interactor and
// constraint in a space carrying it and every callback set containing it, so a listener change
// marks exactly the caches that may have changed. Four built-in types exist from start-up.
#pragma once

#include <cstdint>

#include "kite_impl/util/ZNPList_T.h"

namespace kite::callbacks {
class CbType;
}
namespace kite_impl::phys {
struct KI_Interactor;
}
namespace kite_impl::constraint {
struct KI_Constraint;
}

namespace kite_impl::callbacks {

struct KI_CbSet;
struct KI_InteractionListener;
struct KI_BodyListener;
struct KI_ConstraintListener;
struct KI_Listener;

struct KI_CbType {
    kite::callbacks::CbType* outer = nullptr;
    int32_t id = 0;
    util::ZNPList_T<KI_CbSet> cbsets;
    util::ZNPList_T<phys::KI_Interactor> interactors;
    util::ZNPList_T<constraint::KI_Constraint> constraints;
    util::ZNPList_T<KI_InteractionListener> listeners;
    util::ZNPList_T<KI_BodyListener> bodylisteners;
    util::ZNPList_T<KI_ConstraintListener> conlisteners;

    KI_CbType();
    KI_CbType(const KI_CbType&) = delete;
    KI_CbType& operator=(const KI_CbType&) = delete;

    // Inserts x by listener order (descending precedence, then descending id), once.
    template <class L>
    static void insertByPrecedence(util::ZNPList_T<L>& list, L* x) {
        typename util::ZNPList_T<L>::Node* pre = nullptr;
        for (auto* cur = list.head; cur; pre = cur, cur = cur->next) {
            if (cur->elt == x) return;
            if (cur->elt->precedence < x->precedence || (cur->elt->precedence == x->precedence && cur->elt->id < x->id))
                break;
        }
        list.insert(pre, x);
    }

    // The propagation after a change of one of the listener lists: the matching dirty flag of
    // every set of this type; for interaction listeners also the sets' pair records; for a pre
    // listener also a wake of every interactor carrying the type.
    void listenersChanged(bool pre);

    // The lists of types that objects and option types carry keep their types alive.
    void ki_retain();
    void ki_release();
    void bodyListenersChanged();
    void conListenersChanged();
};

}  // namespace kite_impl::callbacks

// A space's interning table of callback sets, ordered by their type lists.
#pragma once

#include "kite_impl/util/KI_Set_T.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::callbacks {
struct KI_CbSet;
struct KI_CbType;
}  // namespace kite_impl::callbacks

namespace kite_impl::space {

struct KI_Space;

struct KI_CbSetManager {
    util::KI_Set_T<callbacks::KI_CbSet>* cbsets = nullptr;
    KI_Space* space = nullptr;

    explicit KI_CbSetManager(KI_Space* owner);
    ~KI_CbSetManager();
    KI_CbSetManager(const KI_CbSetManager&) = delete;
    KI_CbSetManager& operator=(const KI_CbSetManager&) = delete;

    // The interned set of a sorted list (made when absent); null for an empty list. count unchanged.
    [[nodiscard]] callbacks::KI_CbSet* get(const util::ZNPList_T<callbacks::KI_CbType>& cbTypes);
    // Takes the set out and dismantles its pair records; the caller frees the set.
    void remove(callbacks::KI_CbSet* set);
    // Every interned set, in order.
    template <class F>
    void forEach(F&& f) {
        walk_(cbsets->parent, f);
    }

private:
    template <class F>
    static void walk_(util::KI_Set_T<callbacks::KI_CbSet>* n, F& f) {
        if (!n) return;
        walk_(n->prev, f);
        f(n->data);
        walk_(n->next, f);
    }
};

}  // namespace kite_impl::space

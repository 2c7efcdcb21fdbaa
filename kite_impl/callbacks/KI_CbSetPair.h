// The interaction and pre listeners that apply between members of two callback sets, cached and
// rebuilt when either set's interaction listeners may have changed. Pooled.
#pragma once

#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::callbacks {

struct KI_CbSet;
struct KI_InteractionListener;

struct KI_CbSetPair {
    KI_CbSet* a = nullptr;
    KI_CbSet* b = nullptr;
    KI_CbSetPair* next = nullptr;
    bool zip_listeners = false;
    // Ascending precedence (the reverse of the sets' caches).
    util::ZNPList_T<KI_InteractionListener> listeners;

    static inline KI_CbSetPair* ki_pool = nullptr;

    // From the pool or new, with zip_listeners raised.
    [[nodiscard]] static KI_CbSetPair* take();
    [[nodiscard]] static bool setlt(KI_CbSetPair* x, KI_CbSetPair* y);

    void __validate();
    void free();
};

}  // namespace kite_impl::callbacks

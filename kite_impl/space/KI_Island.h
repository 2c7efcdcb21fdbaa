// A group of awake bodies and joints connected through accepted contacts and joints, built anew by
// every step's island pass; it sleeps when all its bodies have rested long enough and then stays
// referenced by its components until something wakes it. An island also heads a list of islands
// (the space's `islands`). Pooled through `next`.
#pragma once

#include <cstdint>

#include "kite_impl/space/KI_Component.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::space {

struct KI_Island {
    KI_Island* next = nullptr;
    bool _inuse = false;
    bool modified = false;
    bool pushmod = false;
    int32_t length = 0;
    util::ZNPList_T<KI_Component> comps;
    bool sleep = false;
    int32_t waket = 0;

    static inline KI_Island* ki_pool = nullptr;

    [[nodiscard]] static KI_Island* take() {
        KI_Island* i = ki_pool;
        if (!i) return new KI_Island();
        ki_pool = i->next;
        i->next = nullptr;
        return i;
    }
    static void giveBack(KI_Island* i) {
        i->next = ki_pool;
        ki_pool = i;
    }

    // Called on a list head.
    void push(KI_Island* i) {
        i->_inuse = true;
        i->next = next;
        next = i;
        ++length;
        modified = true;
    }
    KI_Island* pop() {
        KI_Island* i = next;
        next = i->next;
        i->next = nullptr;
        i->_inuse = false;
        if (!next) pushmod = true;
        --length;
        modified = true;
        return i;
    }
};

}  // namespace kite_impl::space

// The callback record of a pair of interactors in interaction, listed in both interactors'
// cbsets: the smaller id in `id`, the larger in `di`, the pair's arbiters, and per interaction
// kind the cached pre-listener answer with the step that computed it. Pooled through `next`.
#pragma once

#include <cstdint>

#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::phys {
struct KI_Interactor;
}
namespace kite_impl::dynamics {
struct KI_Arbiter;
}

namespace kite_impl::space {

struct KI_CallbackSet {
    int32_t id = 0;
    int32_t di = 0;
    phys::KI_Interactor* int1 = nullptr;
    phys::KI_Interactor* int2 = nullptr;
    util::ZNPList_T<dynamics::KI_Arbiter> arbiters;
    int32_t COLLISIONstate = 1;
    int32_t COLLISIONstamp = 0;
    int32_t SENSORstate = 1;
    int32_t SENSORstamp = 0;
    int32_t FLUIDstate = 1;
    int32_t FLUIDstamp = 0;
    bool freed = false;
    bool lazydel = false;
    KI_CallbackSet* next = nullptr;

    static inline KI_CallbackSet* ki_pool = nullptr;

    // A pooled or new set for the two interactors, on no list yet.
    [[nodiscard]] static KI_CallbackSet* get(phys::KI_Interactor* i1, phys::KI_Interactor* i2);
    // Back to the pool with its arbiter list emptied.
    void free();
    // True when no arbiter of the set has a type sharing a bit with mask.
    [[nodiscard]] bool empty_arb(int32_t mask) const;
    void remove_arb(dynamics::KI_Arbiter* arb) { arbiters.remove(arb); }
    // The cached state and stamp of one interaction kind (1, 2 or 4).
    int32_t& stateOf(int32_t kind) { return kind == 1 ? COLLISIONstate : (kind == 2 ? SENSORstate : FLUIDstate); }
    int32_t& stampOf(int32_t kind) { return kind == 1 ? COLLISIONstamp : (kind == 2 ? SENSORstamp : FLUIDstamp); }
};

}  // namespace kite_impl::space

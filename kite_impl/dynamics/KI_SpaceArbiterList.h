// A read-only view of a space's active arbiters as one list: the active ones of c_arbiters_true,
// c_arbiters_false, f_arbiters and s_arbiters, in that order. It keeps a length per list and one
// walking cursor per list, dropped whenever one of the four lists reports a change, so reading
// positions in increasing order costs one step each. The public arbiter list shows it.
#pragma once

#include <cstdint>

#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::space {
struct KI_Space;
}

namespace kite_impl::dynamics {

struct KI_Arbiter;
struct KI_ColArbiter;
struct KI_FluidArbiter;
struct KI_SensorArbiter;

struct KI_SpaceArbiterList {
    space::KI_Space* space = nullptr;
    int32_t _length = 0;
    bool zip_length = true;
    int32_t lengths[4] = {0, 0, 0, 0};
    util::ZNPNode_T<KI_ColArbiter>* ite_0 = nullptr;
    util::ZNPNode_T<KI_ColArbiter>* ite_1 = nullptr;
    util::ZNPNode_T<KI_FluidArbiter>* ite_2 = nullptr;
    util::ZNPNode_T<KI_SensorArbiter>* ite_3 = nullptr;
    int32_t at_index_0 = 0;
    int32_t at_index_1 = 0;
    int32_t at_index_2 = 0;
    int32_t at_index_3 = 0;

    // Drops the caches when any of the four lists changed (clearing their flags).
    void ki_vm();
    [[nodiscard]] int32_t ki_gl();
    // The active arbiter at position index of the concatenation, or null past the end. Reads the
    // per-list counts of the last ki_gl.
    [[nodiscard]] KI_Arbiter* at(int32_t index);
};

}  // namespace kite_impl::dynamics

// A read-only public arbiter list over a space's active arbiters, shown as one list: the active
// ones of c_arbiters_true, c_arbiters_false, f_arbiters and s_arbiters, in that order. It keeps a
// length per list and one walking cursor per list, dropped whenever one of the four lists reports
// a change, so reading positions in increasing order costs one step each. Only a creation by name
// makes one; everything that reads an ArbiterList (length, iterator, toString) reads it unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "kite/dynamics/ArbiterList.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/ClassDecl.h"
#include "runtime/Weak.h"

namespace kite::space {
class Space;
}
namespace kite_impl::space {
struct KI_Space;
}

namespace kite_impl::dynamics {

struct KI_ColArbiter;
struct KI_FluidArbiter;
struct KI_SensorArbiter;

class KI_SpaceArbiterList : public kite::dynamics::ArbiterList {
    RUNTIME_CLASS(KI_SpaceArbiterList);

public:
    KI_SpaceArbiterList() = default;

    // Drops the caches when any of the four lists changed (clearing their flags).
    void ki_vm() override;
    [[nodiscard]] int32_t ki_gl() override;
    // The public arbiter at position index of the concatenation, or null past the end. Reads the
    // per-list counts of the last ki_gl.
    [[nodiscard]] runtime::Ref<kite::dynamics::Arbiter> at(int32_t index) override;

    // Shows the arbiters of a public space. The space is held weakly: a list kept past its space
    // reads as empty instead of reaching the freed record.
    void set_space(kite::space::Space* owner);
    [[nodiscard]] kite::space::Space* get_space();

    // Without a space the list is empty.
    space::KI_Space* space = nullptr;
    int32_t _length = 0;
    bool zip_length = true;
    std::array<int32_t, 4> lengths{0, 0, 0, 0};
    util::ZNPNode_T<KI_ColArbiter>* ite_0 = nullptr;
    util::ZNPNode_T<KI_ColArbiter>* ite_1 = nullptr;
    util::ZNPNode_T<KI_FluidArbiter>* ite_2 = nullptr;
    util::ZNPNode_T<KI_SensorArbiter>* ite_3 = nullptr;
    int32_t at_index_0 = 0;
    int32_t at_index_1 = 0;
    int32_t at_index_2 = 0;
    int32_t at_index_3 = 0;

private:
    // `space`, dropped once the public space it was set from is gone.
    [[nodiscard]] space::KI_Space* liveSpace_();
    // The counts and cursors start again (the at_index_k values stay: a null cursor restarts).
    void dropCaches_();

    runtime::Weak<kite::space::Space> owner_;
    bool owned_ = false;
};

}  // namespace kite_impl::dynamics

// A node of the tree of interaction groups: pairs of shapes whose nearest common group ignores
// interactions do not interact.
#pragma once

#include <cstdint>

#include "kite_impl/util/ZNPList_T.h"

namespace kite::dynamics {
class InteractionGroup;
}
namespace kite_impl::phys {
struct KI_Interactor;
}
namespace kite_impl::shape {
struct KI_Shape;
}

namespace kite_impl::dynamics {

struct KI_InteractionGroup {
    kite::dynamics::InteractionGroup* outer = nullptr;
    bool ignore = false;
    KI_InteractionGroup* group = nullptr;
    util::ZNPList_T<KI_InteractionGroup> groups;
    util::ZNPList_T<phys::KI_Interactor> interactors;
    int32_t depth = 0;

    // Wakes the members (and descends) unless neither forced nor ignoring.
    void invalidate(bool force = false);

    // The nearest common group of two shapes decides: true when it ignores the pair.
    [[nodiscard]] static bool ignoresPair(const shape::KI_Shape* s1, const shape::KI_Shape* s2);
    // The group that applies to a shape: its own, its body's, then up the compounds.
    [[nodiscard]] static KI_InteractionGroup* groupOf(const shape::KI_Shape* s);
};

}  // namespace kite_impl::dynamics

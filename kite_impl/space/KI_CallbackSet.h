// The callback record of a pair of interactors in interaction, listed in both interactors'
// cbsets: the smaller id in `id`, the larger in `di`, and the pair's arbiters.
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
};

}  // namespace kite_impl::space

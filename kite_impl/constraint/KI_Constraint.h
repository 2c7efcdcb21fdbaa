// The joint record as far as compounds, callback types and callback sets use it: identity, the
// owning compound and space, activity, its sleeping record and its callback types and set. The
// joints' solvers build on it.
#pragma once

#include <cstdint>

#include "kite_impl/util/ZNPList_T.h"

namespace kite::constraint {
class Constraint;
}
namespace kite_impl::callbacks {
struct KI_CbSet;
struct KI_CbType;
}  // namespace kite_impl::callbacks
namespace kite_impl::phys {
struct KI_Compound;
}
namespace kite_impl::space {
struct KI_Component;
struct KI_Space;
}  // namespace kite_impl::space

namespace kite_impl::constraint {

struct KI_Constraint {
    kite::constraint::Constraint* outer = nullptr;
    int32_t id = 0;
    phys::KI_Compound* compound = nullptr;
    space::KI_Space* space = nullptr;
    bool active = true;
    space::KI_Component* component = nullptr;
    util::ZNPList_T<callbacks::KI_CbType> cbTypes;
    callbacks::KI_CbSet* cbSet = nullptr;

    KI_Constraint();
    virtual ~KI_Constraint() = default;
    KI_Constraint(const KI_Constraint&) = delete;
    KI_Constraint& operator=(const KI_Constraint&) = delete;

    void addedToSpace();
    void removedFromSpace();
    void alloc_cbSet();
    void dealloc_cbSet();
    void insert_cbtype(callbacks::KI_CbType* type);
    // The joint's own wake work (its solvers' state); nothing in the base.
    virtual void wake() {}

    void ki_retain();
    void ki_release();
};

}  // namespace kite_impl::constraint

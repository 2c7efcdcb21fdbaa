// A group of bodies, joints and child compounds that enters and leaves a space as one, with
// callback types and an interaction group of its own. Members are added through the public lists,
// whose hooks here move a member out of its previous owner first. The compound keeps its members
// alive while they are listed.
#pragma once

#include <cstdint>
#include <string>

#include "kite_impl/phys/KI_Interactor.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::phys {
class Body;
class BodyList;
class Compound;
class CompoundList;
}  // namespace kite::phys
namespace kite::constraint {
class Constraint;
class ConstraintList;
}  // namespace kite::constraint

namespace kite_impl::constraint {
struct KI_Constraint;
}
namespace kite_impl::space {
struct KI_Space;
}

namespace kite_impl::phys {

struct KI_Compound : KI_Interactor {
    kite::phys::Compound* outer = nullptr;
    util::ZNPList_T<KI_Body> bodies;
    util::ZNPList_T<constraint::KI_Constraint> constraints;
    util::ZNPList_T<KI_Compound> compounds;
    runtime::Ref<kite::phys::BodyList> wrap_bodies;
    runtime::Ref<kite::constraint::ConstraintList> wrap_constraints;
    runtime::Ref<kite::phys::CompoundList> wrap_compounds;
    int32_t depth = 1;
    KI_Compound* compound = nullptr;
    space::KI_Space* space = nullptr;

    KI_Compound();
    ~KI_Compound();

    bool bodies_adder(kite::phys::Body* b);
    void bodies_subber(kite::phys::Body* b);
    bool constraints_adder(kite::constraint::Constraint* k);
    void constraints_subber(kite::constraint::Constraint* k);
    bool compounds_adder(kite::phys::Compound* c);
    void compounds_subber(kite::phys::Compound* c);
    void addedToSpace() { __iaddedToSpace(); }
    void removedFromSpace() { __iremovedFromSpace(); }
    void __imutable_midstep(const std::string&) {}

    // depth for this compound, then its descendants below it.
    void setDepth(int32_t d);
};

}  // namespace kite_impl::phys

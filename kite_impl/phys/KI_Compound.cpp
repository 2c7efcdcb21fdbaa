#include "kite_impl/phys/KI_Compound.h"

#include "kite/constraint/Constraint.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/Compound.h"
#include "kite/phys/CompoundList.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Space.h"
#include "kite_impl/util/KI_BodyList.h"
#include "kite_impl/util/KI_CompoundList.h"
#include "kite_impl/util/KI_ConstraintList.h"
#include "runtime/Exception.h"
#include "runtime/Links.h"

namespace kite_impl::phys {

KI_Compound::KI_Compound() {
    icompound = this;
    bodies.ownElements();
    constraints.ownElements();
    compounds.ownElements();
    wrap_bodies = util::KI_BodyList::get(&bodies);
    wrap_bodies->ki_inner->adder = util::KI_Hook<bool(kite::phys::Body*)>::of<&KI_Compound::bodies_adder>(this);
    wrap_bodies->ki_inner->subber = util::KI_Hook<void(kite::phys::Body*)>::of<&KI_Compound::bodies_subber>(this);
    wrap_constraints = util::KI_ConstraintList::get(&constraints);
    wrap_constraints->ki_inner->adder =
        util::KI_Hook<bool(kite::constraint::Constraint*)>::of<&KI_Compound::constraints_adder>(this);
    wrap_constraints->ki_inner->subber =
        util::KI_Hook<void(kite::constraint::Constraint*)>::of<&KI_Compound::constraints_subber>(this);
    wrap_compounds = util::KI_CompoundList::get(&compounds);
    wrap_compounds->ki_inner->adder = util::KI_Hook<bool(kite::phys::Compound*)>::of<&KI_Compound::compounds_adder>(this);
    wrap_compounds->ki_inner->subber =
        util::KI_Hook<void(kite::phys::Compound*)>::of<&KI_Compound::compounds_subber>(this);
}

// Reached only when no space and no parent holds the compound: members are let go free.
KI_Compound::~KI_Compound() {
    if (wrap_bodies && wrap_bodies->ki_inner) wrap_bodies->ki_inner->detach();
    if (wrap_constraints && wrap_constraints->ki_inner) wrap_constraints->ki_inner->detach();
    if (wrap_compounds && wrap_compounds->ki_inner) wrap_compounds->ki_inner->detach();
    for (auto* n = bodies.head; n; n = n->next) n->elt->compound = nullptr;
    for (auto* n = constraints.head; n; n = n->next) n->elt->compound = nullptr;
    for (auto* n = compounds.head; n; n = n->next) {
        n->elt->compound = nullptr;
        n->elt->setDepth(1);
    }
    bodies.clear();
    constraints.clear();
    compounds.clear();
}

void KI_Compound::setDepth(int32_t d) {
    depth = d;
    for (auto* n = compounds.head; n; n = n->next) n->elt->setDepth(d + 1);
}

bool KI_Compound::bodies_adder(kite::phys::Body* b) {
    KI_Body* z = b->ki_inner;
    if (z->compound == this) return false;
    if (space) space->checkBodyEnters(z);
    runtime::Ref<kite::phys::Body> keep(b);  // leaving its old owner must not free it
    if (z->compound)
        z->compound->wrap_bodies->remove(b);
    else if (z->space)
        z->space->wrap_bodies->remove(b);
    z->compound = this;
    if (space) space->addBody(z);
    return true;
}

void KI_Compound::bodies_subber(kite::phys::Body* b) {
    KI_Body* z = b->ki_inner;
    z->compound = nullptr;
    if (space) space->remBody(z);
}

bool KI_Compound::constraints_adder(kite::constraint::Constraint* k) {
    constraint::KI_Constraint* z = k->ki_inner;
    if (z->compound == this) return false;
    if (space) space->checkConstraintEnters(z);
    runtime::Ref<kite::constraint::Constraint> keep(k);
    if (z->compound)
        z->compound->wrap_constraints->remove(k);
    else if (z->space)
        z->space->wrap_constraints->remove(k);
    z->compound = this;
    if (space) space->addConstraint(z);
    return true;
}

void KI_Compound::constraints_subber(kite::constraint::Constraint* k) {
    constraint::KI_Constraint* z = k->ki_inner;
    if (space) space->remConstraint(z);  // while still ours: the space has no hold of its own to let go
    z->compound = nullptr;
}

bool KI_Compound::compounds_adder(kite::phys::Compound* c) {
    KI_Compound* z = c->ki_inner;
    if (z->compound == this) return false;
    // A compound inside itself would make its own member list a cycle; the member's link up names
    // this compound as its one parent.
    runtime::admitLink(outer, c, runtime::LinkKind::Listed, "Cannot add a compound to itself or to one of its descendants");
    if (space) space->checkCompoundEnters(z);
    runtime::Ref<kite::phys::Compound> keep(c);
    if (z->compound)
        z->compound->wrap_compounds->remove(c);
    else if (z->space)
        z->space->wrap_compounds->remove(c);
    z->compound = this;
    // Descendants follow too, so the common-ancestor search never sees a stale depth.
    z->setDepth(depth + 1);
    if (space) space->addCompound(z);
    return true;
}

void KI_Compound::compounds_subber(kite::phys::Compound* c) {
    KI_Compound* z = c->ki_inner;
    z->compound = nullptr;
    z->setDepth(1);
    if (space) space->remCompound(z);
}

}  // namespace kite_impl::phys

#include "kite/phys/Compound.h"

#include "kite/callbacks/CbType.h"
#include "kite/constraint/ConstraintList.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/CompoundList.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/phys/KI_Compound.h"
#include "runtime/ClassInfo.h"
#include "runtime/Links.h"

RUNTIME_REGISTER_CLASS(kite::phys::Compound, "kite.phys.Compound", kite::phys::Interactor) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner",
            [](kite::phys::Compound& o) { return kite_impl::innerHandle(o, &kite::phys::Compound::ki_inner); });
    c.method("toString", &kite::phys::Compound::toString);
}

namespace kite::phys {

Compound::Compound() : record_(std::make_unique<kite_impl::phys::KI_Compound>()) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    ki_inner_i = ki_inner;
    ki_inner->outer_i = this;
    ki_inner->insert_cbtype(kite::callbacks::CbType::get_ANY_COMPOUND()->ki_inner);
}

Compound::~Compound() = default;

std::string Compound::toString() const { return "Compound" + std::to_string(get_id()); }

runtime::Ref<BodyList> Compound::get_bodies() const { return ki_inner->wrap_bodies; }
runtime::Ref<kite::constraint::ConstraintList> Compound::get_constraints() const { return ki_inner->wrap_constraints; }
runtime::Ref<CompoundList> Compound::get_compounds() const { return ki_inner->wrap_compounds; }

void Compound::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    Interactor::followedLinks_(way, links);
    if (way == runtime::LinkWay::Up) {
        if (ki_inner->compound) links.add(ki_inner->compound->outer);
        return;
    }
    for (auto* n = ki_inner->compounds.head; n; n = n->next) links.add(n->elt->outer);
}

}  // namespace kite::phys

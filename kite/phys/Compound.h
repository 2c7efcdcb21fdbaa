// A compound of bodies, joints and child compounds; owns its internal compound record.
#pragma once

#include <memory>

#include "kite/phys/Interactor.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::phys {
struct KI_Compound;
}
namespace kite::constraint {
class ConstraintList;
}

namespace kite::phys {

class BodyList;
class CompoundList;

class Compound : public Interactor {
    RUNTIME_CLASS(Compound);

public:
    Compound();
    ~Compound() override;

    // "Compound" and the id, no separator.
    [[nodiscard]] std::string toString() const override;
    [[nodiscard]] runtime::Ref<BodyList> get_bodies() const;
    [[nodiscard]] runtime::Ref<kite::constraint::ConstraintList> get_constraints() const;
    [[nodiscard]] runtime::Ref<CompoundList> get_compounds() const;
    // Down: the child compounds, which entering and leaving a space, waking and setting the depth
    // walk. Up: the compound this one is a child of.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    kite_impl::phys::KI_Compound* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::phys::KI_Compound> record_;
};

}  // namespace kite::phys

// Public base of the joints: a handle that owns its internal joint record. A new joint carries
// the built-in callback type ANY_CONSTRAINT. The solver settings (stiff, frequency, damping,
// maxForce, maxError, the break switches, ignore, active) are fields of the record, `ki_inner`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::constraint {
struct KI_AnchoredJoint;
struct KI_Constraint;
struct KI_TwoBodyJoint;
}  // namespace kite_impl::constraint
namespace kite::geom {
class Vec2;
}
namespace kite::phys {
class Body;
}

namespace kite::constraint {

class Constraint : public runtime::Object {
    RUNTIME_CLASS(Constraint);

public:
    // record: the joint's own record (a subclass of the base record), or a plain one.
    explicit Constraint(std::unique_ptr<kite_impl::constraint::KI_Constraint> record = nullptr);
    ~Constraint() override;

    [[nodiscard]] virtual std::string toString() const { return "{Constraint}"; }

    kite_impl::constraint::KI_Constraint* ki_inner = nullptr;

protected:
    // The record points at its bodies; the joint keeps them alive so it never reads a freed one.
    void holdBody_(kite::phys::Body* b);
    void dropBody_(kite::phys::Body* b);
    // The bodies of a two-body joint's record (null stays null), each held.
    void setBodies_(kite_impl::constraint::KI_TwoBodyJoint* record, kite::phys::Body* body1, kite::phys::Body* body2);
    // The anchors of an anchored joint's record, through its anchor views; weak anchors are consumed.
    static void setAnchors_(kite_impl::constraint::KI_AnchoredJoint* record, kite::geom::Vec2* anchor1,
                            kite::geom::Vec2* anchor2);

private:
    std::vector<runtime::Ref<kite::phys::Body>> heldBodies_;
    std::unique_ptr<kite_impl::constraint::KI_Constraint> record_;
};

}  // namespace kite::constraint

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
struct KI_Constraint;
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

private:
    std::vector<runtime::Ref<kite::phys::Body>> heldBodies_;
    std::unique_ptr<kite_impl::constraint::KI_Constraint> record_;
};

}  // namespace kite::constraint

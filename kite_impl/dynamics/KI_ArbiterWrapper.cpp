// The public views of arbiter and contact records. Records are pooled for the program's life and
// never freed, so each keeps its view alive once made: the view's reference is the record's.
#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/Contact.h"
#include "kite_impl/dynamics/KI_ColArbiter.h"
#include "kite_impl/dynamics/KI_FluidArbiter.h"

namespace kite_impl::dynamics {

runtime::Ref<kite::dynamics::Arbiter> KI_Arbiter::wrapper() {
    if (!outer) {
        internal = true;
        if (type == COL) {
            auto* v = new kite::dynamics::CollisionArbiter();
            colarb->outer_zn = v;
            outer = v;
        } else if (type == FLUID) {
            auto* v = new kite::dynamics::FluidArbiter();
            fluidarb->outer_zn = v;
            outer = v;
        } else {
            outer = new kite::dynamics::Arbiter();
        }
        internal = false;
        outer->ki_inner = this;
    }
    return runtime::Ref<kite::dynamics::Arbiter>(outer);
}

runtime::Ref<kite::dynamics::Contact> KI_Contact::wrapper() {
    if (!outer) {
        internal = true;
        outer = new kite::dynamics::Contact();
        internal = false;
        outer->ki_inner = this;
    }
    return runtime::Ref<kite::dynamics::Contact>(outer);
}

}  // namespace kite_impl::dynamics

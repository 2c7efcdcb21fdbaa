#include "kite/constraint/Constraint.h"

#include "kite/callbacks/CbType.h"
#include "kite_impl/constraint/KI_Constraint.h"

namespace kite::constraint {

Constraint::Constraint(std::unique_ptr<kite_impl::constraint::KI_Constraint> record)
    : __record(record ? std::move(record) : std::make_unique<kite_impl::constraint::KI_Constraint>()) {
    ki_inner = __record.get();
    ki_inner->outer = this;
    ki_inner->insert_cbtype(kite::callbacks::CbType::get_ANY_CONSTRAINT()->ki_inner);
}

Constraint::~Constraint() = default;

}  // namespace kite::constraint

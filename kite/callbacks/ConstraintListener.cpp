#include "kite/callbacks/ConstraintListener.h"

#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_Listener.h"

namespace kite::callbacks {

ConstraintListener::ConstraintListener(CbEvent* event, const runtime::Value& options,
                           runtime::Function<void(ConstraintCallback*)> handler, int32_t precedence)
    : options_(OptionType::argument(options)) {
    record_ = std::make_unique<kite_impl::callbacks::KI_ConstraintListener>(options_->ki_inner, CbEvent::ki_constraintEvent(event),
                                                                      std::move(handler));
    ki_inner = record_.get();
    ki_inner_zn = record_.get();
    record_->outer = this;
    record_->outer_zn = this;
    record_->precedence = precedence;
}

ConstraintListener::~ConstraintListener() = default;

}  // namespace kite::callbacks

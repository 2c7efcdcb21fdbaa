#include "kite/callbacks/BodyListener.h"

#include "kite/callbacks/BodyCallback.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_Listener.h"

namespace kite::callbacks {

BodyListener::BodyListener(CbEvent* event, const runtime::Value& options,
                           runtime::Function<void(BodyCallback*)> handler, int32_t precedence)
    : options_(OptionType::argument(options)) {
    record_ = std::make_unique<kite_impl::callbacks::KI_BodyListener>(options_->ki_inner, CbEvent::ki_bodyEvent(event),
                                                                      std::move(handler));
    ki_inner = record_.get();
    ki_inner_zn = record_.get();
    record_->outer = this;
    record_->outer_zn = this;
    record_->precedence = precedence;
}

BodyListener::~BodyListener() = default;

}  // namespace kite::callbacks

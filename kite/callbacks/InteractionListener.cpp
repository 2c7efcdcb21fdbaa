#include "kite/callbacks/InteractionListener.h"

#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/InteractionCallback.h"
#include "kite/callbacks/InteractionType.h"
#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_Listener.h"

namespace kite::callbacks {

namespace {
// The record's type changes only when the argument is not the value it already stands for.
void assignInteractionType(kite_impl::callbacks::KI_InteractionListener* r, InteractionType* t) {
    if (InteractionType::ki_fromNumber(r->itype).get() == t) return;
    r->itype = InteractionType::ki_toNumber(t);
}
}  // namespace

InteractionListener::InteractionListener(CbEvent* event, InteractionType* interactionType,
                                         const runtime::Value& options1, const runtime::Value& options2,
                                         runtime::Function<void(InteractionCallback*)> handler, int32_t precedence)
    : options1_(OptionType::argument(options1)), options2_(OptionType::argument(options2)) {
    record_ = std::make_unique<kite_impl::callbacks::KI_InteractionListener>(
        options1_->ki_inner, options2_->ki_inner, CbEvent::ki_interactionEvent(event), 2);
    ki_inner = record_.get();
    ki_inner_zn = record_.get();
    record_->outer = this;
    record_->outer_zni = this;
    record_->precedence = precedence;
    record_->handleri = std::move(handler);
    assignInteractionType(record_.get(), interactionType);
}

InteractionListener::~InteractionListener() = default;

}  // namespace kite::callbacks

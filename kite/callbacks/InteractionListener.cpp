#include "kite/callbacks/InteractionListener.h"

#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/InteractionCallback.h"
#include "kite/callbacks/InteractionType.h"
#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "runtime/ClassInfo.h"

// Made by name with the constructor's arguments in order.
RUNTIME_REGISTER_CLASS(kite::callbacks::InteractionListener, "kite.callbacks.InteractionListener",
                       kite::callbacks::Listener) {
    using namespace kite::callbacks;
    using L = InteractionListener;
    c.constructor([](runtime::Args a) {
        return runtime::make<L>(runtime::arg<CbEvent*>(a, 0), runtime::arg<InteractionType*>(a, 1),
                                runtime::arg<runtime::Value>(a, 2), runtime::arg<runtime::Value>(a, 3),
                                runtime::arg<runtime::Function<void(InteractionCallback*)>>(a, 4),
                                runtime::argOr<int32_t>(a, 5, 0));
    });
}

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

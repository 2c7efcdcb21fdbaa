#include "kite/callbacks/ConstraintListener.h"

#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "runtime/ClassInfo.h"

// Made by name with the constructor's arguments in order.
RUNTIME_REGISTER_CLASS(kite::callbacks::ConstraintListener, "kite.callbacks.ConstraintListener",
                       kite::callbacks::Listener) {
    using namespace kite::callbacks;
    using L = ConstraintListener;
    c.constructor([](runtime::Args a) {
        return runtime::make<L>(runtime::arg<CbEvent*>(a, 0), runtime::arg<runtime::Value>(a, 1),
                                runtime::arg<runtime::Function<void(ConstraintCallback*)>>(a, 2),
                                runtime::argOr<int32_t>(a, 3, 0));
    });
}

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

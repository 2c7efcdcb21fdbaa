#include "kite/callbacks/BodyListener.h"

#include "kite/callbacks/BodyCallback.h"
#include "kite/callbacks/CbEvent.h"
#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "runtime/ClassInfo.h"

// Made by name with the constructor's arguments in order.
RUNTIME_REGISTER_CLASS(kite::callbacks::BodyListener, "kite.callbacks.BodyListener", kite::callbacks::Listener) {
    using namespace kite::callbacks;
    using L = BodyListener;
    c.constructor([](runtime::Args a) {
        return runtime::make<L>(runtime::arg<CbEvent*>(a, 0), runtime::arg<runtime::Value>(a, 1),
                                runtime::arg<runtime::Function<void(BodyCallback*)>>(a, 2),
                                runtime::argOr<int32_t>(a, 3, 0));
    });
}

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

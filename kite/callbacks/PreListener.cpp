#include "kite/callbacks/PreListener.h"

#include "kite/callbacks/InteractionType.h"
#include "kite/callbacks/OptionType.h"
#include "kite/callbacks/PreCallback.h"
#include "kite/callbacks/PreFlag.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "runtime/ClassInfo.h"

// Made by name with the constructor's arguments in order.
RUNTIME_REGISTER_CLASS(kite::callbacks::PreListener, "kite.callbacks.PreListener", kite::callbacks::Listener) {
    using namespace kite::callbacks;
    using L = PreListener;
    c.constructor([](runtime::Args a) {
        return runtime::make<L>(runtime::arg<InteractionType*>(a, 0), runtime::arg<runtime::Value>(a, 1),
                                runtime::arg<runtime::Value>(a, 2),
                                runtime::arg<runtime::Function<runtime::Ref<PreFlag>(PreCallback*)>>(a, 3),
                                runtime::argOr<int32_t>(a, 4, 0), runtime::argOr<bool>(a, 5, false));
    });
}

namespace kite::callbacks {

PreListener::PreListener(InteractionType* interactionType, const runtime::Value& options1,
                         const runtime::Value& options2, runtime::Function<runtime::Ref<PreFlag>(PreCallback*)> handler,
                         int32_t precedence, bool pure)
    : options1_(OptionType::argument(options1)), options2_(OptionType::argument(options2)) {
    record_ = std::make_unique<kite_impl::callbacks::KI_InteractionListener>(options1_->ki_inner, options2_->ki_inner,
                                                                             5, 3);
    ki_inner = record_.get();
    ki_inner_zn = record_.get();
    record_->outer = this;
    record_->outer_znp = this;
    record_->precedence = precedence;
    record_->pure = pure;
    record_->handlerp = std::move(handler);
    if (InteractionType::ki_fromNumber(record_->itype).get() != interactionType)
        record_->itype = InteractionType::ki_toNumber(interactionType);
}

PreListener::~PreListener() = default;

}  // namespace kite::callbacks

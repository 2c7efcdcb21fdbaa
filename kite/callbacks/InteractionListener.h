// Hears two interactors, one accepted by each option type, begin (BEGIN), continue (ONGOING, once
// per step) or end (END) an interaction of the kinds it watches. Handlers run when the space
// delivers its queued events at the end of a step.
#pragma once

#include <cstdint>
#include <memory>

#include "kite/callbacks/Listener.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace kite_impl::callbacks {
struct KI_InteractionListener;
}

namespace kite::callbacks {

class CbEvent;
class InteractionCallback;
class InteractionType;
class OptionType;

class InteractionListener : public Listener {
    RUNTIME_CLASS(InteractionListener);

    // A null interaction type watches nothing; the options as for the other listeners.
    InteractionListener(CbEvent* event, InteractionType* interactionType, const runtime::Value& options1,
                        const runtime::Value& options2, runtime::Function<void(InteractionCallback*)> handler,
                        int32_t precedence = 0);
    ~InteractionListener() override;

    kite_impl::callbacks::KI_InteractionListener* ki_inner_zn = nullptr;

private:
    runtime::Ref<OptionType> options1_;
    runtime::Ref<OptionType> options2_;
    std::unique_ptr<kite_impl::callbacks::KI_InteractionListener> record_;
};

}  // namespace kite::callbacks

// Asked by the narrow phase, before two interactors interact, whether they should: its handler
// answers ACCEPT or IGNORE (kept for the rest of the interaction), ACCEPT_ONCE or IGNORE_ONCE
// (asked again next step) or null (no opinion). A listener that is not pure keeps the two bodies
// awake while its answer is not a lasting one.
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

class InteractionType;
class OptionType;
class PreCallback;
class PreFlag;

class PreListener : public Listener {
    RUNTIME_CLASS(PreListener);

    PreListener(InteractionType* interactionType, const runtime::Value& options1, const runtime::Value& options2,
                runtime::Function<runtime::Ref<PreFlag>(PreCallback*)> handler, int32_t precedence = 0,
                bool pure = false);
    ~PreListener() override;

    kite_impl::callbacks::KI_InteractionListener* ki_inner_zn = nullptr;

private:
    runtime::Ref<OptionType> options1_;
    runtime::Ref<OptionType> options2_;
    std::unique_ptr<kite_impl::callbacks::KI_InteractionListener> record_;
};

}  // namespace kite::callbacks

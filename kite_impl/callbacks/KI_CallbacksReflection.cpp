// The records of this package as reached by name: one handle class per record (kite_impl/KI_Handles.h).
// Plain values are read by name, and written where the engine recomputes or re-reads them before use;
// links to records the engine never frees are read as handles. Hooks, other links and the engine's
// own steps are not offered: the table of the by-name surface names each with its reason.
#include "kite_impl/KI_Handles.h"

#include "kite/callbacks/BodyCallback.h"
#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_CbSet.h"
#include "kite_impl/callbacks/KI_CbSetPair.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace kite_impl::callbacks {

namespace {

// The base record of listeners, reached only through its subclasses: the system's own name.
KITE_RECORD_CLASS(KI_Listener, "kite_impl.callbacks.KI_Listener") {}

// A body or constraint listener record made by name, from (option type, event number, handler):
// the caller's own, outside any space; it keeps the option type whose record it reads.
template <class R, class Callback>
void listenerRecordByName(runtime::ClassBuilder<KI_HandleFor<R>>& c) {
    c.constructor([](runtime::Args a) {
        auto options = runtime::arg<runtime::Ref<kite::callbacks::OptionType>>(a, 0);
        auto handler = runtime::arg<runtime::Function<void(Callback*)>>(a, 2);
        auto h = KI_HandleFor<R>::made(
            std::make_unique<R>(options->ki_inner, runtime::arg<int32_t>(a, 1), std::move(handler)));
        h->hold(options);
        return h;
    });
}
KITE_RECORD_CLASS(KI_BodyListener, "kite_impl.callbacks.KI_BodyListener") {
    listenerRecordByName<KI_BodyListener, kite::callbacks::BodyCallback>(c);
}
KITE_RECORD_CLASS(KI_ConstraintListener, "kite_impl.callbacks.KI_ConstraintListener") {
    listenerRecordByName<KI_ConstraintListener, kite::callbacks::ConstraintCallback>(c);
}

// Records reached by name only through the engine's lists: the system's own names.
KITE_RECORD_CLASS(KI_InteractionListener, "kite_impl.callbacks.KI_InteractionListener") {}
KITE_RECORD_CLASS(KI_CbType, "kite_impl.callbacks.KI_CbType") {}
KITE_RECORD_CLASS(KI_CbSet, "kite_impl.callbacks.KI_CbSet") {}
KITE_RECORD_CLASS(KI_CbSetPair, "kite_impl.callbacks.KI_CbSetPair") {}

}  // namespace

}  // namespace kite_impl::callbacks

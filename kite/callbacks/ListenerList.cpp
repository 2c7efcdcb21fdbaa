#include "kite/callbacks/ListenerList.h"

#include "kite/callbacks/Listener.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::callbacks::ListenerList, "kite.callbacks.ListenerList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "at", "remove", "toString"});
}

namespace kite::callbacks {

namespace {
[[maybe_unused]] const runtime::ClassInfo& listenerIteratorClass =
    kite::util::registerIteratorClass<ListenerListTraits>("kite.callbacks.ListenerIterator");
}

runtime::Ref<Listener> ListenerListTraits::outerOf(kite_impl::callbacks::KI_Listener* e) { return e ? runtime::Ref<Listener>(e->outer) : nullptr; }

kite_impl::callbacks::KI_Listener* ListenerListTraits::innerOf(Listener* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::callbacks

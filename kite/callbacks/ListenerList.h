// Public list of a space's listeners (record: kite_impl::util::KI_ListenerList). Removing a listener
// through it takes the listener out of the space.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::callbacks {
struct KI_Listener;
}

namespace kite::callbacks {

class Listener;
class ListenerList;

struct ListenerListTraits {
    using Elt = kite_impl::callbacks::KI_Listener;
    using Pub = Listener;
    using PubList = ListenerList;
    [[nodiscard]] static runtime::Ref<Listener> outerOf(kite_impl::callbacks::KI_Listener* e);
    [[nodiscard]] static kite_impl::callbacks::KI_Listener* innerOf(Listener* p);
};

class ListenerList : public kite::util::TList<ListenerListTraits> {
    RUNTIME_CLASS(ListenerList);
};
using ListenerIterator = kite::util::TIterator<ListenerListTraits>;

}  // namespace kite::callbacks

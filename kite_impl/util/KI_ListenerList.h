// Record behind kite::callbacks::ListenerList.
#pragma once

#include "kite/callbacks/ListenerList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_ListenerList = KI_TList<kite::callbacks::ListenerListTraits>;

}  // namespace kite_impl::util

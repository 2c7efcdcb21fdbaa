// Record behind kite::dynamics::InteractionGroupList.
#pragma once

#include "kite/dynamics/InteractionGroupList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_InteractionGroupList = KI_TList<kite::dynamics::InteractionGroupListTraits>;

}  // namespace kite_impl::util

// Record behind kite::phys::CompoundList.
#pragma once

#include "kite/phys/CompoundList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_CompoundList = KI_TList<kite::phys::CompoundListTraits>;

}  // namespace kite_impl::util

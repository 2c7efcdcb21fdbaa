// Record behind kite::phys::BodyList.
#pragma once

#include "kite/phys/BodyList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_BodyList = KI_TList<kite::phys::BodyListTraits>;

}  // namespace kite_impl::util

// Record behind kite::constraint::ConstraintList.
#pragma once

#include "kite/constraint/ConstraintList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_ConstraintList = KI_TList<kite::constraint::ConstraintListTraits>;

}  // namespace kite_impl::util

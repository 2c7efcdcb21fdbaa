// Record behind kite::shape::EdgeList.
#pragma once

#include "kite/shape/EdgeList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_EdgeList = KI_TList<kite::shape::EdgeListTraits>;

}  // namespace kite_impl::util

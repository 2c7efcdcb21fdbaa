// Record behind kite::shape::ShapeList.
#pragma once

#include "kite/shape/ShapeList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_ShapeList = KI_TList<kite::shape::ShapeListTraits>;

}  // namespace kite_impl::util

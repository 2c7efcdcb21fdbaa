// Record behind kite::geom::Vec2List.
#pragma once

#include "kite/geom/Vec2List.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_Vec2List = KI_TList<kite::geom::Vec2ListTraits>;

}  // namespace kite_impl::util

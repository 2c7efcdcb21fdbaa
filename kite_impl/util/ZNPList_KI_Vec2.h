// The pooled list and node types for internal vector records.
#pragma once

#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/util/ZNPList_T.h"

namespace kite_impl::util {

using ZNPNode_KI_Vec2 = ZNPNode_T<geom::KI_Vec2>;
using ZNPList_KI_Vec2 = ZNPList_T<geom::KI_Vec2>;

}  // namespace kite_impl::util

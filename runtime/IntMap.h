// A map keyed by 32-bit integer, in insertion order.
#pragma once

#include <cstdint>

#include "runtime/OrderedMap.h"

namespace runtime {

class IntMap : public Object, public OrderedMap<int32_t> {};

}  // namespace runtime

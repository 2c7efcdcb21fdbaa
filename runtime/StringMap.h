// A map keyed by string, in insertion order.
#pragma once

#include <string>

#include "runtime/OrderedMap.h"

namespace runtime {

class StringMap : public Object, public OrderedMap<std::string> {};

}  // namespace runtime

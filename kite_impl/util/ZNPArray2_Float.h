// Grid of iso values of the marching-squares tracer.
#pragma once

#include "kite_impl/util/ZNPArray2_T.h"

namespace kite_impl::util {

using ZNPArray2_Float = ZNPArray2_T<double>;

}  // namespace kite_impl::util

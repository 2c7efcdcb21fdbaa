// heron::utils::ByteArray is how other code names a byte array: the same object as
// ByteArrayData. The handle's own static operations (fromBytes that keeps a byte array as it is,
// the length accessors) are _ByteArray::ByteArray_Impl_'s.
#pragma once

#include "heron/utils/ByteArrayData.h"
#include "heron/utils/_ByteArray/ByteArray_Impl_.h"

namespace heron::utils {

using ByteArray = ByteArrayData;

}  // namespace heron::utils

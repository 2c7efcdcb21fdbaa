// The region text of the virtual pad's picture, one "name = x y width height" line per region,
// from the named-resource store. Without its resource the array is empty.
#pragma once

#include <cstdint>

#include "heron/utils/ByteArrayData.h"
#include "runtime/ClassDecl.h"

namespace finch::system {

class VirtualInputData : public heron::utils::ByteArrayData {
    RUNTIME_CLASS(VirtualInputData);

    // The length is accepted and ignored.
    explicit VirtualInputData(int32_t length = 0);
};

}  // namespace finch::system

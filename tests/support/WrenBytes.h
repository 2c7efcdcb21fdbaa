// Application-layer byte stores made from test data; one definition, so that fixtures which meet in
// one unity batch name the same function.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/Ref.h"
#include "wren/utils/Bytes.h"

namespace testsupport {

inline runtime::Ref<wren::utils::Bytes> bytesOf(const std::vector<uint8_t>& data) {
    auto bytes = wren::utils::Bytes::alloc(static_cast<int32_t>(data.size()));
    if (!data.empty()) std::copy(data.begin(), data.end(), bytes->getData());
    return bytes;
}

}  // namespace testsupport

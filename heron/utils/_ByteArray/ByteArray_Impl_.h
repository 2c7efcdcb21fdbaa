// The static operations of the byte-array handle type.
#pragma once

#include <cstdint>

#include "heron/utils/ByteArrayData.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::utils::_ByteArray {

class ByteArray_Impl_ : public runtime::Object {
    RUNTIME_CLASS(ByteArray_Impl_);

    ByteArray_Impl_() = delete;

    // Null for null; a byte array as it is; other bytes wrapped without copying.
    [[nodiscard]] static runtime::Ref<ByteArrayData> fromBytes(const runtime::Ref<wren::utils::Bytes>& bytes);
    [[nodiscard]] static runtime::Ref<ByteArrayData> fromWrenBytes(const runtime::Ref<wren::utils::Bytes>& bytes) {
        return fromBytes(bytes);
    }
    [[nodiscard]] static int32_t get_length(const ByteArrayData* array) { return array ? array->length : 0; }
    // Grows (zero-filled where new storage is made) or shortens, keeping the capacity; the
    // position is pulled back to the new length. A negative length is a RangeError.
    static int32_t set_length(ByteArrayData& array, int32_t value);
};

}  // namespace heron::utils::_ByteArray

// Typed stores into a byte buffer that exist as operations of their own.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

// Only static members; `setInt16` is also reachable by name.
class ArrayBufferIO : public runtime::Object {
    RUNTIME_CLASS(ArrayBufferIO);
    ArrayBufferIO() = delete;

    // Stores the low 16 bits of `value` at `byteOffset`, little-endian; OutsideBounds when the two
    // bytes are not inside the buffer.
    static void setInt16(const runtime::Ref<Bytes>& buffer, int32_t byteOffset, int32_t value);
};

}  // namespace wren::utils

// Expands gzip streams (RFC 1952) through the native library; the byte store's
// decompression picks this class by its compression algorithm.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/utils/Bytes.h"

namespace wren::_internal::format {

class GZip : public runtime::Object {
    RUNTIME_CLASS(GZip);

    // The whole expanded data in a byte store, or null when the data does not decompress.
    [[nodiscard]] static runtime::Ref<wren::utils::Bytes> decompress(const runtime::Ref<wren::utils::Bytes>& bytes);
};

}  // namespace wren::_internal::format

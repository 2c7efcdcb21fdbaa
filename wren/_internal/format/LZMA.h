// Expands LZMA streams through the native library; the byte store's
// decompression picks this class by its compression algorithm.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/utils/Bytes.h"

namespace wren::_internal::format {

class LZMA : public runtime::Object {
    RUNTIME_CLASS(LZMA);

    // The whole expanded data in a byte store, or null when the data does not decompress.
    [[nodiscard]] static runtime::Ref<wren::utils::Bytes> decompress(const runtime::Ref<wren::utils::Bytes>& bytes);
};

}  // namespace wren::_internal::format

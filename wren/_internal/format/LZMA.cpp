#include "wren/_internal/format/LZMA.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/format/NativeDecompress.h"
#include "runtime/ClassInfo.h"

namespace wren::_internal::format {

RUNTIME_REGISTER_CLASS(LZMA, "wren._internal.format.LZMA", runtime::Object) {
    c.staticMethod("decompress", 1,
                   [](runtime::Args a) { return runtime::Value(LZMA::decompress(bytesArgument(a))); });
}

runtime::Ref<wren::utils::Bytes> LZMA::decompress(const runtime::Ref<wren::utils::Bytes>& bytes) {
    return nativeDecompress(backend::native::NativeCFFI::wren_lzma_decompress, bytes);
}

}  // namespace wren::_internal::format

#include "wren/_internal/format/Deflate.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/format/NativeDecompress.h"
#include "runtime/ClassInfo.h"

namespace wren::_internal::format {

RUNTIME_REGISTER_CLASS(Deflate, "wren._internal.format.Deflate", runtime::Object) {
    c.staticMethod("decompress", 1,
                   [](runtime::Args a) { return runtime::Value(Deflate::decompress(bytesArgument(a))); });
}

runtime::Ref<wren::utils::Bytes> Deflate::decompress(const runtime::Ref<wren::utils::Bytes>& bytes) {
    return nativeDecompress(backend::native::NativeCFFI::wren_deflate_decompress, bytes);
}

}  // namespace wren::_internal::format

#include "wren/_internal/format/GZip.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/format/NativeDecompress.h"
#include "runtime/ClassInfo.h"

namespace wren::_internal::format {

RUNTIME_REGISTER_CLASS(GZip, "wren._internal.format.GZip", runtime::Object) {
    c.staticMethod("decompress", 1,
                   [](runtime::Args a) { return runtime::Value(GZip::decompress(bytesArgument(a))); });
}

runtime::Ref<wren::utils::Bytes> GZip::decompress(const runtime::Ref<wren::utils::Bytes>& bytes) {
    return nativeDecompress(backend::native::NativeCFFI::wren_gzip_decompress, bytes);
}

}  // namespace wren::_internal::format

#include "wren/_internal/format/Zlib.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/format/NativeDecompress.h"
#include "runtime/ClassInfo.h"

namespace wren::_internal::format {

RUNTIME_REGISTER_CLASS(Zlib, "wren._internal.format.Zlib", runtime::Object) {
    c.staticMethod("decompress", 1,
                   [](runtime::Args a) { return runtime::Value(Zlib::decompress(bytesArgument(a))); });
}

runtime::Ref<wren::utils::Bytes> Zlib::decompress(const runtime::Ref<wren::utils::Bytes>& bytes) {
    return nativeDecompress(backend::native::NativeCFFI::wren_zlib_decompress, bytes);
}

}  // namespace wren::_internal::format

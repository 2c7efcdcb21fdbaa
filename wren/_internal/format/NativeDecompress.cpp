#include "wren/_internal/format/NativeDecompress.h"

namespace wren::_internal::format {

runtime::Ref<wren::utils::Bytes> nativeDecompress(runtime::native::FunctionType<"ooo"> entry,
                                                  const runtime::Ref<wren::utils::Bytes>& bytes) {
    runtime::Value result = entry(runtime::Value(bytes), runtime::Value(wren::utils::Bytes::alloc(0)));
    return result.as<wren::utils::Bytes>();
}

runtime::Ref<wren::utils::Bytes> bytesArgument(runtime::Args args) {
    return args.empty() ? nullptr : args[0].as<wren::utils::Bytes>();
}

}  // namespace wren::_internal::format

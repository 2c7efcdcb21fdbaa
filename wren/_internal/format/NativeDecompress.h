// What the four decompression classes share: hand the compressed bytes and a new empty byte store
// to their native entry point and keep the answer only when it is a byte store.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/NativeEntry.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/utils/Bytes.h"

namespace wren::_internal::format {

[[nodiscard]] runtime::Ref<wren::utils::Bytes> nativeDecompress(runtime::native::FunctionType<"ooo"> entry,
                                                                 const runtime::Ref<wren::utils::Bytes>& bytes);
// The by-name form of `decompress`: an argument that is not a byte store goes on as null.
[[nodiscard]] runtime::Ref<wren::utils::Bytes> bytesArgument(runtime::Args args);

}  // namespace wren::_internal::format

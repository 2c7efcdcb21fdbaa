#include "wren/net/_HTTPRequest_heron_utils_ByteArray.h"

#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(_HTTPRequest_heron_utils_ByteArray, "wren.net._HTTPRequest_heron_utils_ByteArray", _HTTPRequest_Bytes) {
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_heron_utils_ByteArray>(runtime::arg<std::optional<std::string>>(a, 0)); });
    c.method("fromBytes", &_HTTPRequest_heron_utils_ByteArray::fromBytes);
}

runtime::Value _HTTPRequest_heron_utils_ByteArray::fromBytes(const runtime::Ref<utils::Bytes>& bytes) {
    // The display layer stands above this one: its byte array is reached through the registry,
    // where the handle type's operations live under its implementation class.
    const runtime::ClassInfo* byteArray = runtime::ClassInfo::forName("heron.utils._ByteArray.ByteArray_Impl_");
    if (!bytes || !byteArray || !byteArray->findStatic("fromBytes")) return nullptr;
    const runtime::Value args[] = {runtime::Value(bytes)};
    return byteArray->getStatic("fromBytes").call(args);
}

}  // namespace wren::net

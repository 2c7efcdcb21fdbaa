#include "heron/utils/_ByteArray/ByteArray_Impl_.h"

#include <string>

#include "heron/errors/RangeError.h"
#include "runtime/ClassInfo.h"

namespace heron::utils::_ByteArray {

runtime::Ref<ByteArrayData> ByteArray_Impl_::fromBytes(const runtime::Ref<wren::utils::Bytes>& bytes) {
    if (!bytes) return nullptr;
    if (auto array = runtime::cast<ByteArrayData>(bytes)) return array;
    return ByteArrayData::fromBytes(bytes);
}

int32_t ByteArray_Impl_::set_length(ByteArrayData& array, int32_t value) {
    if (value < 0) throw errors::RangeError(std::string("Byte array length or position out of range"));
    array.__resize(value);
    if (value < array.position) array.position = value;
    array.length = value;
    return value;
}

}  // namespace heron::utils::_ByteArray

RUNTIME_REGISTER_CLASS(heron::utils::_ByteArray::ByteArray_Impl_, "heron.utils._ByteArray.ByteArray_Impl_",
                       runtime::Object) {
    using heron::utils::ByteArrayData;
    using heron::utils::_ByteArray::ByteArray_Impl_;
    using runtime::Args;
    using runtime::Ref;
    // Each answers null bytes with null (a length of 0).
    const auto bytesArg = [](Args a) { return runtime::argOr<Ref<wren::utils::Bytes>>(a, 0, nullptr); };
    c.staticMethod("fromBytes", 1, [bytesArg](Args a) { return runtime::Value(ByteArray_Impl_::fromBytes(bytesArg(a))); });
    c.staticMethod("fromWrenBytes", 1, [bytesArg](Args a) { return runtime::Value(ByteArray_Impl_::fromWrenBytes(bytesArg(a))); });
    // The same object seen as bytes.
    const auto asBytes = [](Args a) { return runtime::Value(runtime::argOr<Ref<ByteArrayData>>(a, 0, nullptr)); };
    c.staticMethod("toBytes", 1, asBytes);
    c.staticMethod("toArrayBuffer", 1, asBytes);
    c.staticMethod("get_length", 1, [](Args a) {
        return runtime::Value(ByteArray_Impl_::get_length(runtime::argOr<Ref<ByteArrayData>>(a, 0, nullptr).get()));
    });
    c.staticMethod("set_length", 2, [](Args a) {
        auto array = runtime::argOr<Ref<ByteArrayData>>(a, 0, nullptr);
        const int32_t value = runtime::arg<int32_t>(a, 1);
        if (array) ByteArray_Impl_::set_length(*array, value);
        return runtime::Value(value);
    });
}

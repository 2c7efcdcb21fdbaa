#include "wren/utils/BytePointer.h"

#include "runtime/ClassInfo.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace wren::utils {

RUNTIME_REGISTER_CLASS(BytePointerData, "wren.utils.BytePointerData", runtime::Object) {
    c.field("bytes", &BytePointerData::bytes).field("offset", &BytePointerData::offset);
    c.constructor([](runtime::Args a) {
        return runtime::make<BytePointerData>(runtime::argOr<runtime::Ref<Bytes>>(a, 0, nullptr),
                                              runtime::argOr<int32_t>(a, 1, 0));
    });
}

namespace {
namespace byte_pointer_reflection {

// BytePointer's operation by name; a pointer travels as its BytePointerData.
class BytePointer_Impl_ : public runtime::Object {
    RUNTIME_CLASS(BytePointer_Impl_);
};

}  // namespace byte_pointer_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(byte_pointer_reflection::BytePointer_Impl_, "wren.utils._BytePointer.BytePointer_Impl_", runtime::Object) {
    c.staticMethod("set", 5, [](runtime::Args a) {
        BytePointer pointer(runtime::arg<runtime::Ref<BytePointerData>>(a, 0));
        BytePointer::set(pointer, runtime::argOr<runtime::Ref<Bytes>>(a, 1, nullptr),
                         runtime::argOr<runtime::Ref<ArrayBufferView>>(a, 2, nullptr),
                         runtime::argOr<runtime::Ref<Bytes>>(a, 3, nullptr),
                         runtime::arg<std::optional<int32_t>>(a, 4));
        return runtime::Value();
    });
}

void BytePointer::set(BytePointer& pointer, const runtime::Ref<Bytes>& bytes, const runtime::Ref<ArrayBufferView>& view,
                      const runtime::Ref<Bytes>& buffer, std::optional<int32_t> offset) {
    if (!pointer.__data) pointer.__data = runtime::make<BytePointerData>();
    const runtime::Ref<Bytes>& chosen = buffer ? buffer : bytes;
    BytePointerData& data = *pointer.__data;
    if (chosen || !view) {
        data.bytes = chosen;
        data.offset = offset.value_or(0);
        return;
    }
    data.bytes = view->buffer;
    data.offset = view->byteOffset + offset.value_or(0);
}

}  // namespace wren::utils

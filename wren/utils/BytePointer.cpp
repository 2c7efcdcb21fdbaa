#include "wren/utils/BytePointer.h"

namespace wren::utils {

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

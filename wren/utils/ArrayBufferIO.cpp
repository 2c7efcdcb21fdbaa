#include "wren/utils/ArrayBufferIO.h"

#include "runtime/ClassInfo.h"

namespace wren::utils {

RUNTIME_REGISTER_CLASS(ArrayBufferIO, "wren.utils.ArrayBufferIO", runtime::Object) {
    c.staticMethod("setInt16", 3, [](runtime::Args a) {
        ArrayBufferIO::setInt16(runtime::argOr<runtime::Ref<Bytes>>(a, 0, nullptr), runtime::arg<int32_t>(a, 1),
                                runtime::arg<int32_t>(a, 2));
        return runtime::Value();
    });
}

void ArrayBufferIO::setInt16(const runtime::Ref<Bytes>& buffer, int32_t byteOffset, int32_t value) {
    if (!buffer || byteOffset < 0 || int64_t{byteOffset} + 2 > buffer->availableLength()) throw OutsideBounds();
    uint8_t* p = buffer->getData() + byteOffset;
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace wren::utils

#include "wren/_internal/graphics/ByteViews.h"


namespace wren::_internal::graphics::ByteViews {

using runtime::Ref;

Ref<utils::UInt8Array> create(int32_t n) { return runtime::make<utils::UInt8Array>(utils::Bytes::alloc(n)); }

Ref<utils::UInt8Array> copyFromStoreStart(const utils::UInt8Array& view) {
    const int32_t n = view.byteLength;
    auto store = utils::Bytes::alloc(n);
    if (n > 0) store->blit(0, view.buffer, 0, n);
    return runtime::make<utils::UInt8Array>(store);
}

uint8_t* storeStart(const utils::UInt8Array& view) { return view.buffer ? view.buffer->getData() : nullptr; }

int64_t storeLength(const utils::UInt8Array& view) { return view.buffer ? view.buffer->availableLength() : 0; }

uint8_t* checkedRows(const utils::UInt8Array& view, int64_t position, int64_t stride, int64_t rows, int64_t rowBytes) {
    if (rows <= 0 || rowBytes <= 0) return nullptr;
    const int64_t length = storeLength(view);
    const int64_t last = position + stride * (rows - 1);
    if (position < 0 || last < 0 || position + rowBytes > length || last + rowBytes > length) {
        throw utils::OutsideBounds();
    }
    return storeStart(view) + position;
}

}  // namespace wren::_internal::graphics::ByteViews

// How the image layer reaches the bytes under a byte view. Pixel loops take raw pointers for
// speed; every range they get is checked here against the store's real size first.
#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/Bytes.h"

namespace wren::_internal::graphics::ByteViews {

// A new zero-filled byte view of n bytes over a store of its own. n must fit the store's size.
[[nodiscard]] runtime::Ref<utils::UInt8Array> create(int32_t n);
// A new view over its own copy of view.byteLength bytes taken from the start of view's store.
[[nodiscard]] runtime::Ref<utils::UInt8Array> copyFromStoreStart(const utils::UInt8Array& view);

// First byte of the view's store (not adding the view's offset); null when it has no store.
[[nodiscard]] uint8_t* storeStart(const utils::UInt8Array& view);
// Usable bytes of the store.
[[nodiscard]] int64_t storeLength(const utils::UInt8Array& view);

// The address of byte `position` of the view (its own byte offset added), after checking that the
// `rows` rows of `rowBytes` bytes, `stride` apart, starting there lie inside the store. Throws
// the store's out-of-bounds error otherwise.
uint8_t* checkedRows(const utils::UInt8Array& view, int64_t position, int64_t stride, int64_t rows, int64_t rowBytes);

}  // namespace wren::_internal::graphics::ByteViews

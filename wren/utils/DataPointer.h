// Memory handed to a native entry point: a real pointer into a byte buffer's storage together
// with the number of bytes that may be read or written from it, so that the entry can check the
// length it is asked to touch. A pointer also keeps that storage alive, and the storage is
// recorded as a block that entries receiving the bare address can look up. Where a caller needs the
// address itself as a 64-bit float (0 for none), `toFloat` gives it; `fromInt` and `_new` carry a
// plain number instead (a byte offset into the bound GL buffer), which is not memory.
#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/BytePointer.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

class DataPointer {
public:
    DataPointer() = default;

    [[nodiscard]] static DataPointer _new(double value);
    [[nodiscard]] static DataPointer fromInt(int32_t value);
    // The first storage byte of the buffer. A buffer without storage gets one byte first, so a
    // non-null buffer never gives 0; its length stays as it was.
    [[nodiscard]] static DataPointer fromArrayBuffer(const runtime::Ref<Bytes>& buffer);
    [[nodiscard]] static DataPointer fromBytes(const runtime::Ref<Bytes>& bytes);
    // The view's first byte; 0 for a null view or one without a buffer.
    [[nodiscard]] static DataPointer fromArrayBufferView(const runtime::Ref<ArrayBufferView>& view);
    // The pointer's buffer at its offset; 0 when there is no pointer or no buffer.
    [[nodiscard]] static DataPointer fromBytesPointer(const BytePointer& pointer);

    // The address (or number) as a 64-bit float; addresses convert as unsigned values.
    [[nodiscard]] double toFloat() const noexcept;
    // The memory, or null when this is not memory or its offset lies outside the buffer.
    [[nodiscard]] uint8_t* data() const noexcept;
    // Bytes that may be touched from data(): up to the end of the buffer's valid bytes.
    [[nodiscard]] int64_t byteLength() const noexcept;
    [[nodiscard]] bool isMemory() const noexcept { return static_cast<bool>(storage_); }

    bool operator==(const DataPointer& o) const noexcept { return toFloat() == o.toFloat(); }

private:
    DataPointer(runtime::Ref<BytesData> storage, int64_t offset, int64_t limit)
        : storage_(std::move(storage)), offset_(offset), limit_(limit) {}

    [[nodiscard]] int64_t byteLimit() const noexcept {
        const auto held = static_cast<int64_t>(storage_->data.size());
        return limit_ < held ? limit_ : held;
    }

    double value_ = 0;
    runtime::Ref<BytesData> storage_;
    int64_t offset_ = 0;
    // Valid bytes of the buffer when the pointer was made, counted from the storage's start.
    int64_t limit_ = 0;
};

}  // namespace wren::utils

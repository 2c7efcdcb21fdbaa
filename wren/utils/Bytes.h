// The system's byte buffer: file contents, decoded media, typed-array storage and every block of
// memory handed to the native library live in one. A buffer is shared by reference; wrapping or
// viewing it never copies. Typed arrays (ArrayBufferView.h) and data pointers (DataPointer.h)
// look into its storage.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "runtime/Ref.h"
#include "wren/utils/CompressionAlgorithm.h"

namespace wren::app {
class Future;
}

namespace wren::utils {

// The storage of a byte buffer; several buffers may share one.
class BytesData : public runtime::Object {
public:
    BytesData() = default;
    explicit BytesData(size_t size) : data(size, 0) {}
    explicit BytesData(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    ~BytesData() override;

    // Makes the storage hold at least one byte and records it as a block whose address may be
    // handed to native entries, which look up how many bytes they may touch there. The record
    // goes when the storage does.
    uint8_t* recordAddress();

    std::vector<uint8_t> data;

private:
    const uint8_t* recorded_ = nullptr;
};

// The out-of-bounds I/O error: thrown by buffer accesses that would leave the buffer.
class OutsideBounds : public runtime::Exception {
public:
    OutsideBounds() : runtime::Exception("OutsideBounds") {}
};

// Crosses the native boundary as a byte block: entries read it and fill it with its own length.
class Bytes : public runtime::Object, public runtime::native::ByteBlock {
    RUNTIME_CLASS(Bytes);

    // Prefer the static makers; this one is what they share.
    Bytes(int32_t length, runtime::Ref<BytesData> storage);

    // A buffer over existing storage. The length must lie inside the storage: a buffer that
    // claimed more bytes than it holds would hand out memory it does not own.
    [[nodiscard]] static runtime::Ref<Bytes> _new(int32_t length, runtime::Ref<BytesData> data);
    // `length` zero bytes (no storage when below 1); a length past the byte limit
    // (runtime::limits::MaxBytes) is refused.
    [[nodiscard]] static runtime::Ref<Bytes> alloc(int32_t length);
    // A distinct buffer sharing the storage and length of `bytes`; null for null.
    [[nodiscard]] static runtime::Ref<Bytes> fromBytes(const runtime::Ref<Bytes>& bytes);
    // The UTF-8 bytes of a text.
    [[nodiscard]] static runtime::Ref<Bytes> ofString(std::string_view s);
    // The whole file read through the native library; null when it is missing, unreadable or empty.
    [[nodiscard]] static runtime::Ref<Bytes> fromFile(const std::string& path);
    // A future of the bytes at a path or address, read or transferred in the background; it
    // fails with the load's error (a null path fails at once).
    [[nodiscard]] static runtime::Ref<app::Future> loadFromFile(const std::optional<std::string>& path);
    // The decompressed bytes in a new buffer; null for an unknown algorithm or data that does not
    // decompress.
    [[nodiscard]] static runtime::Ref<Bytes> decompress(const runtime::Ref<Bytes>& bytes, CompressionAlgorithm algorithm);

    // Copies `len` bytes of `src` from `srcpos` to `pos` here; throws OutsideBounds and copies
    // nothing when either range leaves its buffer.
    void blit(int32_t pos, const runtime::Ref<Bytes>& src, int32_t srcpos, int32_t len);

    // Byte access, checked against the buffer: OutsideBounds when `pos` is outside.
    [[nodiscard]] int32_t get(int32_t pos) const;
    void set(int32_t pos, int32_t value);

    // First storage byte; null when the buffer has no storage yet.
    [[nodiscard]] uint8_t* getData() const noexcept;
    // Bytes that are both counted by `length` and really held by the storage.
    [[nodiscard]] int32_t availableLength() const noexcept;

    // The byte block seen by native entries: the valid bytes. Assigning gives this buffer new
    // storage of its own, so buffers that shared the old storage keep their bytes.
    [[nodiscard]] const uint8_t* blockData() const override { return getData(); }
    [[nodiscard]] uint8_t* blockData() override { return getData(); }
    [[nodiscard]] size_t blockLength() const override { return static_cast<size_t>(availableLength()); }
    void blockAssign(std::vector<uint8_t> bytes) override;

    int32_t length = 0;
    runtime::Ref<BytesData> b;
};

}  // namespace wren::utils

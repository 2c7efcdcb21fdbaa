// The display layer's growable byte stream over wren::utils::Bytes: a logical `length`, a
// separate capacity (`__allocated`), a read/write `position` and a byte order. Sound sample
// data, byte requests, asset bytes and shader bytecode travel in it. Reads past the end raise
// heron::errors::EOFError; a negative length or position, or growth past the byte limit
// (runtime::limits::MaxBytes), raises heron::errors::RangeError and changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/utils/Bytes.h"

namespace heron::utils {

class ByteArrayData : public wren::utils::Bytes {
    RUNTIME_CLASS(ByteArrayData);

    static constexpr int32_t BIG_ENDIAN_ORDER = 0;
    static constexpr int32_t LITTLE_ENDIAN_ORDER = 1;

    // `length` zero bytes, in the host's byte order.
    explicit ByteArrayData(int32_t length = 0);

    // A new byte array over the storage of `bytes`, copying nothing: until it grows, writes
    // through it change `bytes` and changes of `bytes` show in its reads.
    [[nodiscard]] static runtime::Ref<ByteArrayData> fromBytes(const runtime::Ref<wren::utils::Bytes>& bytes);
    // Takes over the storage of `bytes` (nothing for null); position and byte order stay.
    void __fromBytes(const runtime::Ref<wren::utils::Bytes>& bytes);
    // Makes room for `size` bytes (capacity about 1.5 times the size) and extends `length` to it.
    void __resize(int32_t size);

    int32_t readUnsignedByte();
    int32_t readByte();
    int32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    std::string readUTFBytes(int32_t count);
    // A 16-bit length, then that many bytes of UTF-8.
    std::string readUTF();

    void writeByte(int32_t value);
    void writeShort(int32_t value);
    void writeInt(int32_t value);
    void writeUnsignedInt(uint32_t value);
    void writeFloat(double value);

    // The same as the handle's get_length / set_length on this array.
    [[nodiscard]] int32_t get_length() const { return length; }
    int32_t set_length(int32_t value);

    [[nodiscard]] bool isLittleEndian_() const { return __endian.isNumber() && __endian.toFloat() == 1; }

    int32_t objectEncoding = 0;
    int32_t position = 0;
    // 1 selects little-endian; anything else, null included, big-endian.
    runtime::Value __endian;
    int32_t __allocated = 0;

    // Fixed by the first construction in the process from the host's order.
    static inline runtime::Value __defaultEndian;
    static inline int32_t defaultObjectEncoding = 10;

private:
    // The position a read or write of `count` bytes starts from; RangeError when negative.
    [[nodiscard]] int32_t checkedPosition() const;
    // RangeError unless `end` is a possible length.
    [[nodiscard]] static int32_t checkedEnd(int64_t end);
    void store(int32_t at, uint32_t value, int32_t count);
};

}  // namespace heron::utils

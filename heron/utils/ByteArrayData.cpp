#include "heron/utils/ByteArrayData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "heron/errors/EOFError.h"
#include "heron/errors/RangeError.h"
#include "heron/utils/_ByteArray/ByteArray_Impl_.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/Utf.h"
#include "wren/system/System.h"

namespace heron::utils {

namespace {
namespace bytearray_detail {

[[noreturn]] void outOfRange() { throw errors::RangeError(std::string("Byte array length or position out of range")); }

}  // namespace bytearray_detail
}  // namespace

ByteArrayData::ByteArrayData(int32_t length) : Bytes(0, nullptr) {
    if (length < 0 || length > runtime::limits::MaxBytes) bytearray_detail::outOfRange();
    if (length > 0) b = runtime::make<wren::utils::BytesData>(static_cast<size_t>(length));
    this->length = length;
    __allocated = length;
    if (__defaultEndian.isNull()) {
        __defaultEndian = wren::system::System::get_endianness() == wren::system::Endian::LITTLE ? 1 : 0;
    }
    __endian = __defaultEndian;
    objectEncoding = defaultObjectEncoding;
    position = 0;
}

runtime::Ref<ByteArrayData> ByteArrayData::fromBytes(const runtime::Ref<wren::utils::Bytes>& bytes) {
    auto array = runtime::make<ByteArrayData>();
    array->__fromBytes(bytes);
    return array;
}

void ByteArrayData::__fromBytes(const runtime::Ref<wren::utils::Bytes>& bytes) {
    if (!bytes) return;
    b = bytes->b ? bytes->b : runtime::make<wren::utils::BytesData>();
    // Never claim more than the storage holds.
    length = bytes->availableLength();
    __allocated = length;
}

int32_t ByteArrayData::checkedEnd(int64_t end) {
    if (end < 0 || end > std::numeric_limits<int32_t>::max()) bytearray_detail::outOfRange();
    return static_cast<int32_t>(end);
}

int32_t ByteArrayData::checkedPosition() const {
    if (position < 0) bytearray_detail::outOfRange();
    return position;
}

void ByteArrayData::__resize(int32_t size) {
    // Every growth comes through here, the writes' past a position set by name included.
    if (size < 0 || size > runtime::limits::MaxBytes) bytearray_detail::outOfRange();
    // The storage's own size bounds every store: `__allocated` may have been written by name.
    const size_t held = b ? b->data.size() : 0;
    if (size > __allocated || static_cast<size_t>(size) > held) {
        const int64_t grown = (3 * (int64_t{size} + 1)) >> 1;
        const auto capacity = static_cast<int32_t>(std::max<int64_t>(std::min(grown, runtime::limits::MaxBytes), size));
        auto storage = runtime::make<wren::utils::BytesData>(static_cast<size_t>(capacity));
        const size_t kept = std::min(held, static_cast<size_t>(capacity));
        if (kept > 0) std::memcpy(storage->data.data(), b->data.data(), kept);
        b = std::move(storage);
        __allocated = capacity;
    }
    if (length < size) length = size;
}

int32_t ByteArrayData::readUnsignedByte() {
    const int32_t at = checkedPosition();
    if (at >= length) throw errors::EOFError();
    ++position;
    return b && static_cast<size_t>(at) < b->data.size() ? b->data[static_cast<size_t>(at)] : 0;
}

int32_t ByteArrayData::readByte() {
    const int32_t value = readUnsignedByte();
    return value >= 128 ? value - 256 : value;
}

int32_t ByteArrayData::readUnsignedShort() {
    const int32_t b0 = readUnsignedByte();
    const int32_t b1 = readUnsignedByte();
    return isLittleEndian_() ? b0 | (b1 << 8) : (b0 << 8) | b1;
}

uint32_t ByteArrayData::readUnsignedInt() {
    const auto b0 = static_cast<uint32_t>(readUnsignedByte());
    const auto b1 = static_cast<uint32_t>(readUnsignedByte());
    const auto b2 = static_cast<uint32_t>(readUnsignedByte());
    const auto b3 = static_cast<uint32_t>(readUnsignedByte());
    return isLittleEndian_() ? b0 | (b1 << 8) | (b2 << 16) | (b3 << 24) : (b0 << 24) | (b1 << 16) | (b2 << 8) | b3;
}

int32_t ByteArrayData::readInt() { return static_cast<int32_t>(readUnsignedInt()); }

double ByteArrayData::readFloat() {
    if (!isLittleEndian_()) return std::bit_cast<float>(readUnsignedInt());
    const int32_t at = checkedPosition();
    if (int64_t{at} + 4 > length) throw errors::EOFError();
    if (!b || static_cast<size_t>(at) + 4 > b->data.size()) throw wren::utils::OutsideBounds();
    position += 4;
    uint32_t bits = 0;
    std::memcpy(&bits, b->data.data() + at, 4);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    return std::bit_cast<float>(bits);
}

std::string ByteArrayData::readUTFBytes(int32_t count) {
    if (count < 0) bytearray_detail::outOfRange();
    const int32_t at = checkedPosition();
    if (int64_t{at} + count > length) throw errors::EOFError();
    if (count == 0) return {};
    if (!b || static_cast<size_t>(at) + static_cast<size_t>(count) > b->data.size()) throw wren::utils::OutsideBounds();
    position += count;
    return runtime::utf::sanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(b->data.data()) + at, static_cast<size_t>(count)));
}

std::string ByteArrayData::readUTF() { return readUTFBytes(readUnsignedShort()); }

void ByteArrayData::store(int32_t at, uint32_t value, int32_t count) {
    uint8_t* out = b->data.data() + at;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t shift = isLittleEndian_() ? 8 * i : 8 * (count - 1 - i);
        out[i] = static_cast<uint8_t>(value >> shift);
    }
}

void ByteArrayData::writeByte(int32_t value) {
    const int32_t at = checkedPosition();
    __resize(checkedEnd(int64_t{at} + 1));
    store(at, static_cast<uint32_t>(value), 1);
    position = at + 1;
}

void ByteArrayData::writeShort(int32_t value) {
    const int32_t at = checkedPosition();
    __resize(checkedEnd(int64_t{at} + 2));
    store(at, static_cast<uint32_t>(value), 2);
    position = at + 2;
}

void ByteArrayData::writeInt(int32_t value) { writeUnsignedInt(static_cast<uint32_t>(value)); }

void ByteArrayData::writeUnsignedInt(uint32_t value) {
    const int32_t at = checkedPosition();
    __resize(checkedEnd(int64_t{at} + 4));
    store(at, value, 4);
    position = at + 4;
}

void ByteArrayData::writeFloat(double value) { writeUnsignedInt(std::bit_cast<uint32_t>(static_cast<float>(value))); }

int32_t ByteArrayData::set_length(int32_t value) { return _ByteArray::ByteArray_Impl_::set_length(*this, value); }

}  // namespace heron::utils

RUNTIME_REGISTER_CLASS(heron::utils::ByteArrayData, "heron.utils.ByteArrayData", wren::utils::Bytes) {
    using heron::utils::ByteArrayData;
    using runtime::Args;
    using runtime::Ref;
    c.field("position", &ByteArrayData::position)
        .field("__endian", &ByteArrayData::__endian)
        .field("objectEncoding", &ByteArrayData::objectEncoding)
        .field("__allocated", &ByteArrayData::__allocated);
    c.method("readByte", &ByteArrayData::readByte)
        .method("readFloat", &ByteArrayData::readFloat)
        .method("readInt", &ByteArrayData::readInt)
        .method("readUTF", &ByteArrayData::readUTF)
        .method("readUTFBytes", &ByteArrayData::readUTFBytes)
        .method("readUnsignedByte", &ByteArrayData::readUnsignedByte)
        .method("readUnsignedInt", &ByteArrayData::readUnsignedInt)
        .method("readUnsignedShort", &ByteArrayData::readUnsignedShort)
        .method("writeByte", &ByteArrayData::writeByte)
        .method("writeInt", &ByteArrayData::writeInt)
        .method("writeShort", &ByteArrayData::writeShort)
        .method("writeUnsignedInt", &ByteArrayData::writeUnsignedInt)
        .method("__resize", &ByteArrayData::__resize)
        .method("__fromBytes", 1, [](ByteArrayData& a, Args args) {
            a.__fromBytes(runtime::argOr<Ref<wren::utils::Bytes>>(args, 0, nullptr));
            return runtime::Value();
        });
    c.staticMethod("fromBytes", 1, [](Args a) {
        return runtime::Value(ByteArrayData::fromBytes(runtime::argOr<Ref<wren::utils::Bytes>>(a, 0, nullptr)));
    });
    c.staticField("__defaultEndian", &ByteArrayData::__defaultEndian);
    c.staticField("defaultObjectEncoding", &ByteArrayData::defaultObjectEncoding);
    c.constructor([](Args a) { return runtime::make<ByteArrayData>(runtime::argOr<int32_t>(a, 0, 0)); });
}

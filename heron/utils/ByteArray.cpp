#include "heron/utils/ByteArray.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "heron/errors/EOFError.h"

namespace heron::utils {

namespace {
namespace bytearray_detail {

// Copies `count` bytes between the stream's order and the host's.
void copyOrdered(uint8_t* to, const uint8_t* from, uint32_t count, int32_t endian) {
    const bool hostLittle = std::endian::native == std::endian::little;
    const bool streamLittle = endian == ByteArray::LITTLE_ENDIAN_ORDER;
    if (hostLittle == streamLittle) {
        std::memcpy(to, from, count);
    } else {
        for (uint32_t i = 0; i < count; ++i) to[i] = from[count - 1 - i];
    }
}

}  // namespace bytearray_detail
}  // namespace

void ByteArray::set_length(uint32_t length) {
    __data.resize(length, 0);
    position = std::min(position, length);
}

uint32_t ByteArray::readUnsignedByte() {
    if (position >= __data.size()) throw errors::EOFError();
    return __data[position++];
}

float ByteArray::readFloat() {
    if (position > __data.size() || __data.size() - position < 4) throw errors::EOFError();
    uint8_t bytes[4];
    bytearray_detail::copyOrdered(bytes, __data.data() + position, 4, __endian);
    position += 4;
    float value;
    std::memcpy(&value, bytes, 4);
    return value;
}

void ByteArray::writeFloat(float value) {
    uint8_t host[4];
    std::memcpy(host, &value, 4);
    uint8_t bytes[4];
    bytearray_detail::copyOrdered(bytes, host, 4, __endian);
    __write(bytes, 4);
}

void ByteArray::writeShort(int32_t value) {
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
    uint8_t host[2];
    std::memcpy(host, &low, 2);
    uint8_t bytes[2];
    bytearray_detail::copyOrdered(bytes, host, 2, __endian);
    __write(bytes, 2);
}

void ByteArray::__write(const uint8_t* bytes, uint32_t count) {
    const uint64_t end = uint64_t{position} + count;
    if (end > __data.size()) __data.resize(static_cast<size_t>(end), 0);
    std::memcpy(__data.data() + position, bytes, count);
    position += count;
}

}  // namespace heron::utils

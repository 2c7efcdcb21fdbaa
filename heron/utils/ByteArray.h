// The display layer's growable byte stream: a length, a read/write position and a byte order.
// Holds what the sample-data event and its listeners use; the rest of the stream's reads and
// writes belong beside these.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Object.h"

namespace heron::utils {

class ByteArray : public runtime::Object {
public:
    static constexpr int32_t BIG_ENDIAN_ORDER = 0;
    static constexpr int32_t LITTLE_ENDIAN_ORDER = 1;

    [[nodiscard]] uint32_t get_length() const { return static_cast<uint32_t>(__data.size()); }
    // Shortens or zero-extends; the position is kept within the new length.
    void set_length(uint32_t length);
    [[nodiscard]] uint32_t get_position() const { return position; }
    void set_position(uint32_t value) { position = value; }

    // Raises heron::errors::EOFError when fewer than 4 bytes remain.
    float readFloat();
    // The byte at the position as 0 to 255; EOFError at the end.
    uint32_t readUnsignedByte();
    void writeFloat(float value);
    // Writes the low 16 bits.
    void writeShort(int32_t value);

    std::vector<uint8_t> __data;
    uint32_t position = 0;
    // Host byte order unless changed.
    int32_t __endian = LITTLE_ENDIAN_ORDER;

private:
    void __write(const uint8_t* bytes, uint32_t count);
};

}  // namespace heron::utils

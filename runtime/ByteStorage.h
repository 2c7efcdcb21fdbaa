// How the native layer reaches the storage of the program's byte buffers and typed-array views
// passed as "o" values. Byte buffers and views implement it beside runtime::Object; the native
// layer finds it with dynamic_cast and works on the bytes in place, always within their length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace runtime {

class ByteStorage {
public:
    virtual ~ByteStorage() = default;
    // The bytes this value covers: a whole buffer, or a view's window onto its buffer.
    [[nodiscard]] virtual std::span<uint8_t> viewBytes() = 0;
    // The whole buffer under a view (the same as viewBytes for a plain buffer); callers that were
    // handed a view made over a buffer which grew later read from here.
    [[nodiscard]] virtual std::span<uint8_t> storageBytes() = 0;
    // Makes the value cover `length` bytes over storage of at least that size, keeping the bytes
    // it covered so far (up to `length`); new bytes are zero.
    virtual void resizeBytes(size_t length) = 0;
};

}  // namespace runtime

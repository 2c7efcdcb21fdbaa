// Reading back what GL drew: outside the entry-point table, for tests and tools that check a frame.
// Only tightly packed RGBA bytes are read, so the length the call writes is exact and is checked
// against the recorded block before GL sees the address.
#include <GLES2/gl2.h>

#include <string>

#include "native/common/MemoryAccess.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"

namespace native::gl {

namespace {
namespace gl_read_detail {

void readPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t type, double data) {
    constexpr const char* entry = "wren_gl_read_pixels";
    if (format != GL_RGBA || type != GL_UNSIGNED_BYTE) {
        throw runtime::Exception(std::string(entry) + ": only RGBA / UNSIGNED_BYTE can be read, not " +
                                 std::to_string(format) + " / " + std::to_string(type));
    }
    if (width < 0 || height < 0) throw runtime::Exception(std::string(entry) + ": negative size");
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    std::byte* out = memoryAt(entry, data, bytes);
    if (bytes == 0) return;
    // Four-byte pixels keep every row aligned whatever the pack alignment is.
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

NATIVE_ENTRY(wren_gl_read_pixels, readPixels);

}  // namespace gl_read_detail
}  // namespace

}  // namespace native::gl

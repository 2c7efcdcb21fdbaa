// The OpenGL ES 2 entries that read or write program memory at an address: buffer and texture
// uploads, uniform arrays, parameter queries, indexed drawing and attribute pointers. The table
// passes only the address; each entry works out the bytes the call touches and has them checked
// against the memory blocks the runtime has recorded (native/common/MemoryAccess.h) before GL sees the
// pointer, so a size that does not fit is refused with an error instead of read or written.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "native/common/MemoryAccess.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"

namespace native::gl {

namespace {
namespace gl_memory_detail {

GLenum e(int32_t v) { return static_cast<GLenum>(v); }

uint64_t positive(int64_t v) { return v > 0 ? static_cast<uint64_t>(v) : 0; }

GLint integerState(GLenum pname) {
    GLint v = 0;
    glGetIntegerv(pname, &v);
    return v;
}

[[noreturn]] void refuse(const char* entry, const std::string& why) { throw runtime::Exception(std::string(entry) + ": " + why); }

void bufferData(int32_t target, int32_t size, double data, int32_t usage) {
    constexpr const char* entry = "wren_gl_buffer_data";
    if (size < 0) refuse(entry, "negative size " + std::to_string(size));
    // No data allocates the buffer's storage without filling it.
    const std::byte* bytes = data == 0.0 ? nullptr : memoryAt(entry, data, positive(size));
    glBufferData(e(target), size, bytes, e(usage));
}

// Bytes per pixel of an upload in (format, type), 0 when the pair is not one GL accepts.
uint64_t pixelBytes(GLenum format, GLenum type) {
    constexpr GLenum kRed = 0x1903, kRG = 0x8227, kBGRA = 0x80E1, kHalfFloat = 0x140B, kHalfFloatOES = 0x8D61;
    uint64_t components = 0;
    switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
        case kRed: components = 1; break;
        case GL_LUMINANCE_ALPHA:
        case kRG: components = 2; break;
        case GL_RGB: components = 3; break;
        case GL_RGBA:
        case kBGRA: components = 4; break;
        default: return 0;
    }
    switch (type) {
        case GL_UNSIGNED_BYTE: return components;
        case GL_UNSIGNED_SHORT_5_6_5: return format == GL_RGB ? 2 : 0;
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_5_5_5_1: return format == GL_RGBA ? 2 : 0;
        case GL_FLOAT: return components * 4;
        case kHalfFloat:
        case kHalfFloatOES: return components * 2;
        default: return 0;
    }
}

void texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width, int32_t height, int32_t border,
                int32_t format, int32_t type, double data) {
    constexpr const char* entry = "wren_gl_tex_image_2d";
    const std::byte* pixels = nullptr;
    if (data != 0.0) {
        uint64_t bytes = 0;
        if (width > 0 && height > 0) {
            uint64_t bpp = pixelBytes(e(format), e(type));
            if (bpp == 0) refuse(entry, "unknown pixel format " + std::to_string(format) + " / type " + std::to_string(type));
            auto align = static_cast<uint64_t>(std::max<GLint>(1, integerState(GL_UNPACK_ALIGNMENT)));
            uint64_t row = static_cast<uint64_t>(width) * bpp;
            uint64_t stride = (row + align - 1) / align * align;
            // GL reads whole strides except after the last row.
            bytes = stride * (static_cast<uint64_t>(height) - 1) + row;
        }
        pixels = memoryAt(entry, data, bytes);
    }
    glTexImage2D(e(target), level, internalFormat, width, height, border, e(format), e(type), pixels);
}

template <int N>
void uniformFv(const char* entry, int32_t location, int32_t count, double data) {
    const auto* values = reinterpret_cast<const GLfloat*>(memoryAt(entry, data, positive(count) * N * sizeof(GLfloat)));
    if constexpr (N == 2) glUniform2fv(location, count, values);
    if constexpr (N == 3) glUniform3fv(location, count, values);
    if constexpr (N == 4) glUniform4fv(location, count, values);
}
void uniform2fv(int32_t location, int32_t count, double data) { uniformFv<2>("wren_gl_uniform2fv", location, count, data); }
void uniform3fv(int32_t location, int32_t count, double data) { uniformFv<3>("wren_gl_uniform3fv", location, count, data); }
void uniform4fv(int32_t location, int32_t count, double data) { uniformFv<4>("wren_gl_uniform4fv", location, count, data); }

template <int N>
void uniformMatrixFv(const char* entry, int32_t location, int32_t count, bool transpose, double data) {
    const auto* values =
        reinterpret_cast<const GLfloat*>(memoryAt(entry, data, positive(count) * N * N * sizeof(GLfloat)));
    if constexpr (N == 2) glUniformMatrix2fv(location, count, transpose, values);
    if constexpr (N == 3) glUniformMatrix3fv(location, count, transpose, values);
    if constexpr (N == 4) glUniformMatrix4fv(location, count, transpose, values);
}
void uniformMatrix2fv(int32_t location, int32_t count, bool transpose, double data) {
    uniformMatrixFv<2>("wren_gl_uniform_matrix2fv", location, count, transpose, data);
}
void uniformMatrix3fv(int32_t location, int32_t count, bool transpose, double data) {
    uniformMatrixFv<3>("wren_gl_uniform_matrix3fv", location, count, transpose, data);
}
void uniformMatrix4fv(int32_t location, int32_t count, bool transpose, double data) {
    uniformMatrixFv<4>("wren_gl_uniform_matrix4fv", location, count, transpose, data);
}

// How many values GL writes for a parameter.
size_t valueCount(GLenum pname) {
    constexpr GLenum kProgramBinaryFormats = 0x87FF, kNumProgramBinaryFormats = 0x87FE;
    switch (pname) {
        case GL_VIEWPORT:
        case GL_SCISSOR_BOX:
        case GL_COLOR_CLEAR_VALUE:
        case GL_COLOR_WRITEMASK:
        case GL_BLEND_COLOR: return 4;
        case GL_DEPTH_RANGE:
        case GL_ALIASED_LINE_WIDTH_RANGE:
        case GL_ALIASED_POINT_SIZE_RANGE:
        case GL_MAX_VIEWPORT_DIMS: return 2;
        case GL_COMPRESSED_TEXTURE_FORMATS: return positive(integerState(GL_NUM_COMPRESSED_TEXTURE_FORMATS));
        case GL_SHADER_BINARY_FORMATS: return positive(integerState(GL_NUM_SHADER_BINARY_FORMATS));
        case kProgramBinaryFormats: return positive(integerState(kNumProgramBinaryFormats));
        default: return 1;
    }
}

// GL writes into scratch with room to spare, so a parameter whose count we misjudge can never
// write past the program's block; only the counted values are copied out.
template <class T, class Query>
size_t query(GLenum pname, std::vector<T>& scratch, Query q) {
    size_t count = valueCount(pname);
    scratch.assign(count + 16, T{});
    q(pname, scratch.data());
    return count;
}

bool getBoolean(int32_t pname) {
    static thread_local std::vector<GLboolean> scratch;
    query(e(pname), scratch, [](GLenum p, GLboolean* out) { glGetBooleanv(p, out); });
    return scratch[0] != GL_FALSE;
}
float getFloat(int32_t pname) {
    static thread_local std::vector<GLfloat> scratch;
    query(e(pname), scratch, [](GLenum p, GLfloat* out) { glGetFloatv(p, out); });
    return scratch[0];
}
int32_t getInteger(int32_t pname) {
    static thread_local std::vector<GLint> scratch;
    query(e(pname), scratch, [](GLenum p, GLint* out) { glGetIntegerv(p, out); });
    return scratch[0];
}

template <class T, class Query>
void getVector(const char* entry, int32_t pname, double data, Query q) {
    static thread_local std::vector<T> scratch;
    size_t count = valueCount(e(pname));
    std::byte* out = memoryAt(entry, data, count * sizeof(T));
    query(e(pname), scratch, q);
    if (count > 0) std::memcpy(out, scratch.data(), count * sizeof(T));
}
void getBooleanv(int32_t pname, double data) {
    getVector<GLboolean>("wren_gl_get_booleanv", pname, data, [](GLenum p, GLboolean* out) { glGetBooleanv(p, out); });
}
void getFloatv(int32_t pname, double data) {
    getVector<GLfloat>("wren_gl_get_floatv", pname, data, [](GLenum p, GLfloat* out) { glGetFloatv(p, out); });
}
void getIntegerv(int32_t pname, double data) {
    getVector<GLint>("wren_gl_get_integerv", pname, data, [](GLenum p, GLint* out) { glGetIntegerv(p, out); });
}

void drawElements(int32_t mode, int32_t count, int32_t type, double offset) {
    constexpr const char* entry = "wren_gl_draw_elements";
    uint64_t size = 0;
    switch (e(type)) {
        case GL_UNSIGNED_BYTE: size = 1; break;
        case GL_UNSIGNED_SHORT: size = 2; break;
        case GL_UNSIGNED_INT: size = 4; break;
        default:
            if (count > 0) refuse(entry, "unknown index type " + std::to_string(type));
    }
    uint64_t bytes = positive(count) * size;
    const std::byte* indices = nullptr;
    if (integerState(GL_ELEMENT_ARRAY_BUFFER_BINDING) != 0) {
        // The address is a byte offset into the bound index buffer, whose size GL knows.
        indices = offsetPointer(entry, offset);
        GLint bufferSize = 0;
        glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &bufferSize);
        auto start = reinterpret_cast<uintptr_t>(indices);
        if (bytes > 0 && (start > positive(bufferSize) || bytes > positive(bufferSize) - start)) {
            refuse(entry, std::to_string(bytes) + " bytes of indices at offset " + std::to_string(start) +
                              " do not fit the bound buffer of " + std::to_string(bufferSize) + " bytes");
        }
    } else {
        indices = memoryAt(entry, offset, bytes);
    }
    glDrawElements(e(mode), count, e(type), indices);
}

void vertexAttribPointer(int32_t index, int32_t size, int32_t type, bool normalized, int32_t stride, double offset) {
    constexpr const char* entry = "wren_gl_vertex_attrib_pointer";
    // Without a bound buffer GL would keep the address and read from it at every later draw, for
    // as many vertices as that draw asks: no length known here could bound that.
    if (integerState(GL_ARRAY_BUFFER_BINDING) == 0) refuse(entry, "no array buffer is bound; attribute data must come from a buffer");
    const std::byte* at = offsetPointer(entry, offset);
    glVertexAttribPointer(static_cast<GLuint>(index), size, e(type), normalized, stride, at);
}

NATIVE_ENTRY(wren_gl_buffer_data, bufferData);
NATIVE_ENTRY(wren_gl_draw_elements, drawElements);
NATIVE_ENTRY(wren_gl_get_boolean, getBoolean);
NATIVE_ENTRY(wren_gl_get_booleanv, getBooleanv);
NATIVE_ENTRY(wren_gl_get_float, getFloat);
NATIVE_ENTRY(wren_gl_get_floatv, getFloatv);
NATIVE_ENTRY(wren_gl_get_integer, getInteger);
NATIVE_ENTRY(wren_gl_get_integerv, getIntegerv);
NATIVE_ENTRY(wren_gl_tex_image_2d, texImage2D);
NATIVE_ENTRY(wren_gl_uniform2fv, uniform2fv);
NATIVE_ENTRY(wren_gl_uniform3fv, uniform3fv);
NATIVE_ENTRY(wren_gl_uniform4fv, uniform4fv);
NATIVE_ENTRY(wren_gl_uniform_matrix2fv, uniformMatrix2fv);
NATIVE_ENTRY(wren_gl_uniform_matrix3fv, uniformMatrix3fv);
NATIVE_ENTRY(wren_gl_uniform_matrix4fv, uniformMatrix4fv);
NATIVE_ENTRY(wren_gl_vertex_attrib_pointer, vertexAttribPointer);

}  // namespace gl_memory_detail
}  // namespace

}  // namespace native::gl

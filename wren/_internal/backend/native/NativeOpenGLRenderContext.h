// The object through which every OpenGL call of the program is made. A window whose native
// context is OpenGL owns one; the 3D context, the renderers and the shaders reach it through the
// window's render-context description and issue their GL work as calls of its operations, taking
// the enumerant values from its constant fields. Operations turn handles into GL names, convert
// their arguments and call one native entry point each; creates and deletes also keep the native
// handle registry, and the bind operations keep a record of what was last bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/ImageLimit.h"
#include "runtime/Limits.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/opengl/GLObject.h"
#include "wren/utils/DataPointer.h"

namespace wren::_internal::backend::native {

// The context's constants: name without "GL_", value from the OpenGL ES 2.0 / WebGL 1.0 /
// OpenGL ES 3.0 headers, in declaration order.
#define WREN_GL_CONTEXT_CONSTANTS(X)                                                                  \
    X(DEPTH_BUFFER_BIT, 0x0100) X(STENCIL_BUFFER_BIT, 0x0400) X(COLOR_BUFFER_BIT, 0x4000)               \
    X(TRIANGLES, 0x0004)                                                                               \
    X(ZERO, 0) X(ONE, 1) X(SRC_COLOR, 0x0300) X(ONE_MINUS_SRC_COLOR, 0x0301) X(SRC_ALPHA, 0x0302)      \
    X(ONE_MINUS_SRC_ALPHA, 0x0303) X(DST_ALPHA, 0x0304) X(ONE_MINUS_DST_ALPHA, 0x0305)                 \
    X(DST_COLOR, 0x0306) X(ONE_MINUS_DST_COLOR, 0x0307)                                                \
    X(FUNC_ADD, 0x8006) X(FUNC_REVERSE_SUBTRACT, 0x800B)                                               \
    X(ARRAY_BUFFER, 0x8892) X(ELEMENT_ARRAY_BUFFER, 0x8893) X(STATIC_DRAW, 0x88E4)                     \
    X(DYNAMIC_DRAW, 0x88E8)                                                                            \
    X(FRONT, 0x0404) X(BACK, 0x0405) X(FRONT_AND_BACK, 0x0408)                                         \
    X(TEXTURE_2D, 0x0DE1) X(CULL_FACE, 0x0B44) X(BLEND, 0x0BE2) X(STENCIL_TEST, 0x0B90)                \
    X(DEPTH_TEST, 0x0B71) X(SCISSOR_TEST, 0x0C11)                                                      \
    X(CW, 0x0900) X(CCW, 0x0901)                                                                       \
    X(MAX_TEXTURE_SIZE, 0x0D33)                                                                        \
    X(UNSIGNED_BYTE, 0x1401) X(UNSIGNED_SHORT, 0x1403) X(INT, 0x1404) X(FLOAT, 0x1406)                 \
    X(ALPHA, 0x1906) X(RGBA, 0x1908)                                                                   \
    X(FRAGMENT_SHADER, 0x8B30) X(VERTEX_SHADER, 0x8B31) X(MAX_TEXTURE_IMAGE_UNITS, 0x8872)             \
    X(LINK_STATUS, 0x8B82) X(ACTIVE_UNIFORMS, 0x8B86) X(SHADING_LANGUAGE_VERSION, 0x8B8C)              \
    X(NEVER, 0x0200) X(LESS, 0x0201) X(EQUAL, 0x0202) X(LEQUAL, 0x0203) X(GREATER, 0x0204)             \
    X(NOTEQUAL, 0x0205) X(GEQUAL, 0x0206) X(ALWAYS, 0x0207)                                            \
    X(KEEP, 0x1E00) X(REPLACE, 0x1E01) X(INCR, 0x1E02) X(DECR, 0x1E03) X(INVERT, 0x150A)               \
    X(INCR_WRAP, 0x8507) X(DECR_WRAP, 0x8508)                                                          \
    X(VENDOR, 0x1F00) X(RENDERER, 0x1F01) X(VERSION, 0x1F02)                                           \
    X(NEAREST, 0x2600) X(LINEAR, 0x2601) X(NEAREST_MIPMAP_NEAREST, 0x2700)                             \
    X(LINEAR_MIPMAP_NEAREST, 0x2701) X(NEAREST_MIPMAP_LINEAR, 0x2702) X(LINEAR_MIPMAP_LINEAR, 0x2703)  \
    X(TEXTURE_MAG_FILTER, 0x2800) X(TEXTURE_MIN_FILTER, 0x2801) X(TEXTURE_WRAP_S, 0x2802)              \
    X(TEXTURE_WRAP_T, 0x2803)                                                                          \
    X(TEXTURE_CUBE_MAP, 0x8513) X(TEXTURE_CUBE_MAP_POSITIVE_X, 0x8515) X(TEXTURE0, 0x84C0)             \
    X(REPEAT, 0x2901) X(CLAMP_TO_EDGE, 0x812F)                                                         \
    X(COMPILE_STATUS, 0x8B81)                                                                          \
    X(FRAMEBUFFER, 0x8D40) X(RENDERBUFFER, 0x8D41) X(DEPTH_COMPONENT16, 0x81A5)                        \
    X(STENCIL_INDEX8, 0x8D48) X(COLOR_ATTACHMENT0, 0x8CE0) X(DEPTH_ATTACHMENT, 0x8D00)                 \
    X(STENCIL_ATTACHMENT, 0x8D20) X(DEPTH_STENCIL_ATTACHMENT, 0x821A) X(NONE, 0)                       \
    X(FRAMEBUFFER_COMPLETE, 0x8CD5) X(DEPTH24_STENCIL8, 0x88F0)

class NativeOpenGLRenderContext : public runtime::Object {
    RUNTIME_CLASS(NativeOpenGLRenderContext);

    using GLObject = ::wren::graphics::opengl::GLObject;
    using Handle = runtime::Ref<GLObject>;
    // Memory for an entry (kept alive and recorded for the call), or a byte offset into the bound
    // buffer; the entry receives it as a 64-bit float.
    using DataPointer = ::wren::utils::DataPointer;

    // Numbers the context, fills the extension table and reads the driver's version string
    // (the only native call) to set `type` and `version`. Needs the GL context current.
    NativeOpenGLRenderContext();

#define WREN_GL_CONTEXT_FIELD(name, value) int32_t name = value;
    WREN_GL_CONTEXT_CONSTANTS(WREN_GL_CONTEXT_FIELD)
#undef WREN_GL_CONTEXT_FIELD

    // "opengles" when the version string says "OpenGL ES", else "opengl".
    std::string type;
    // major.minor: the first number in the version string, at most one digit after the point.
    double version = 0;
    Handle __arrayBufferBinding;
    Handle __elementBufferBinding;
    int32_t __contextID = 0;
    Handle __currentProgram;
    Handle __framebufferBinding;
    bool __initialized = false;
    bool __isContextLost = false;
    Handle __renderbufferBinding;
    Handle __texture2DBinding;
    Handle __textureCubeMapBinding;

    static inline int32_t __lastContextID = 0;
    // Extension name -> function making a new object of the extension's class.
    static inline runtime::Ref<runtime::DynamicObject> __extensionObjectConstructors =
        runtime::make<runtime::DynamicObject>();
    // Extension name -> the object handed out for it (null until first asked); null itself until
    // the first getExtension.
    static inline runtime::Ref<runtime::DynamicObject> __extensionObjects;
    // The driver's extension names without "GL_"; null until the first getSupportedExtensions.
    static inline runtime::Ref<runtime::Array> __supportedExtensions;

    void __initialize();
    void __contextLost();
    [[nodiscard]] static int32_t __getObjectID(const Handle& object) { return object ? object->id : 0; }

    // ---- Fixed-function state and clearing
    void enable(int32_t cap) { NativeCFFI::wren_gl_enable(cap); }
    void disable(int32_t cap) { NativeCFFI::wren_gl_disable(cap); }
    void blendEquation(int32_t mode) { NativeCFFI::wren_gl_blend_equation(mode); }
    void blendFunc(int32_t sfactor, int32_t dfactor) { NativeCFFI::wren_gl_blend_func(sfactor, dfactor); }
    void blendFuncSeparate(int32_t srcRGB, int32_t dstRGB, int32_t srcAlpha, int32_t dstAlpha) {
        NativeCFFI::wren_gl_blend_func_separate(srcRGB, dstRGB, srcAlpha, dstAlpha);
    }
    void colorMask(bool red, bool green, bool blue, bool alpha) {
        NativeCFFI::wren_gl_color_mask(red, green, blue, alpha);
    }
    void cullFace(int32_t mode) { NativeCFFI::wren_gl_cull_face(mode); }
    void frontFace(int32_t mode) { NativeCFFI::wren_gl_front_face(mode); }
    void depthFunc(int32_t func) { NativeCFFI::wren_gl_depth_func(func); }
    void depthMask(bool flag) { NativeCFFI::wren_gl_depth_mask(flag); }
    void stencilFunc(int32_t func, int32_t ref, int32_t mask) { NativeCFFI::wren_gl_stencil_func(func, ref, mask); }
    void stencilMask(int32_t mask) { NativeCFFI::wren_gl_stencil_mask(mask); }
    void stencilOpSeparate(int32_t face, int32_t fail, int32_t zfail, int32_t zpass) {
        NativeCFFI::wren_gl_stencil_op_separate(face, fail, zfail, zpass);
    }
    void scissor(int32_t x, int32_t y, int32_t width, int32_t height) {
        NativeCFFI::wren_gl_scissor(x, y, width, height);
    }
    void viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
        NativeCFFI::wren_gl_viewport(x, y, width, height);
    }
    void activeTexture(int32_t texture) { NativeCFFI::wren_gl_active_texture(texture); }
    void clear(int32_t mask) { NativeCFFI::wren_gl_clear(mask); }
    void clearColor(double red, double green, double blue, double alpha) {
        NativeCFFI::wren_gl_clear_color(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                                        static_cast<float>(alpha));
    }
    void clearDepthf(double depth) { NativeCFFI::wren_gl_clear_depthf(static_cast<float>(depth)); }
    void clearStencil(int32_t s) { NativeCFFI::wren_gl_clear_stencil(s); }

    // ---- Buffers
    [[nodiscard]] Handle createBuffer() { return created_(NativeCFFI::wren_gl_create_buffer(), GLObject::kBuffer); }
    void bindBuffer(int32_t target, const Handle& buffer) {
        if (target == ARRAY_BUFFER) __arrayBufferBinding = buffer;
        if (target == ELEMENT_ARRAY_BUFFER) __elementBufferBinding = buffer;
        NativeCFFI::wren_gl_bind_buffer(target, __getObjectID(buffer));
    }
    void bufferData(int32_t target, int32_t size, const DataPointer& srcData, int32_t usage) {
        runtime::limits::within(size, runtime::limits::MaxBytes, "Buffer size");
        NativeCFFI::wren_gl_buffer_data(target, size, srcData.toFloat(), usage);
    }
    // Deletes the GL buffer; the handle leaves the registry and its id becomes 0.
    void deleteBuffer(const Handle& buffer);

    // ---- Textures
    [[nodiscard]] Handle createTexture() { return created_(NativeCFFI::wren_gl_create_texture(), GLObject::kTexture); }
    void deleteTexture(const Handle& texture);
    void bindTexture(int32_t target, const Handle& texture) {
        if (target == TEXTURE_2D) __texture2DBinding = texture;
        if (target == TEXTURE_CUBE_MAP) __textureCubeMapBinding = texture;
        NativeCFFI::wren_gl_bind_texture(target, __getObjectID(texture));
    }
    void texImage2D(int32_t target, int32_t level, int32_t internalformat, int32_t width, int32_t height,
                    int32_t border, int32_t format, int32_t pixelType, const DataPointer& pixels) {
        checkPixels_(width, height, "Texture");
        NativeCFFI::wren_gl_tex_image_2d(target, level, internalformat, width, height, border, format, pixelType,
                                         pixels.toFloat());
    }
    void texParameterf(int32_t target, int32_t pname, double param) {
        NativeCFFI::wren_gl_tex_parameterf(target, pname, static_cast<float>(param));
    }
    void texParameteri(int32_t target, int32_t pname, int32_t param) {
        NativeCFFI::wren_gl_tex_parameteri(target, pname, param);
    }
    void generateMipmap(int32_t target) { NativeCFFI::wren_gl_generate_mipmap(target); }

    // ---- Framebuffers and renderbuffers
    [[nodiscard]] Handle createFramebuffer() {
        return created_(NativeCFFI::wren_gl_create_framebuffer(), GLObject::kFramebuffer);
    }
    void deleteFramebuffer(const Handle& framebuffer);
    void bindFramebuffer(int32_t target, const Handle& framebuffer) {
        __framebufferBinding = framebuffer;
        NativeCFFI::wren_gl_bind_framebuffer(target, __getObjectID(framebuffer));
    }
    void framebufferTexture2D(int32_t target, int32_t attachment, int32_t textarget, const Handle& texture,
                              int32_t level) {
        NativeCFFI::wren_gl_framebuffer_texture2D(target, attachment, textarget, __getObjectID(texture), level);
    }
    void framebufferRenderbuffer(int32_t target, int32_t attachment, int32_t renderbuffertarget,
                                 const Handle& renderbuffer) {
        NativeCFFI::wren_gl_framebuffer_renderbuffer(target, attachment, renderbuffertarget,
                                                     __getObjectID(renderbuffer));
    }
    [[nodiscard]] int32_t checkFramebufferStatus(int32_t target) {
        return NativeCFFI::wren_gl_check_framebuffer_status(target);
    }
    [[nodiscard]] Handle createRenderbuffer() {
        return created_(NativeCFFI::wren_gl_create_renderbuffer(), GLObject::kRenderbuffer);
    }
    void deleteRenderbuffer(const Handle& renderbuffer);
    void bindRenderbuffer(int32_t target, const Handle& renderbuffer) {
        __renderbufferBinding = renderbuffer;
        NativeCFFI::wren_gl_bind_renderbuffer(target, __getObjectID(renderbuffer));
    }
    void renderbufferStorage(int32_t target, int32_t internalformat, int32_t width, int32_t height) {
        checkPixels_(width, height, "Renderbuffer");
        NativeCFFI::wren_gl_renderbuffer_storage(target, internalformat, width, height);
    }

    // ---- Shaders and programs
    [[nodiscard]] Handle createShader(int32_t shaderType) {
        return created_(NativeCFFI::wren_gl_create_shader(shaderType), GLObject::kShader);
    }
    void shaderSource(const Handle& shader, const std::string& source) {
        NativeCFFI::wren_gl_shader_source(__getObjectID(shader), source);
    }
    void compileShader(const Handle& shader) { NativeCFFI::wren_gl_compile_shader(__getObjectID(shader)); }
    void deleteShader(const Handle& shader);
    [[nodiscard]] runtime::Value getShaderParameter(const Handle& shader, int32_t pname) {
        return NativeCFFI::wren_gl_get_shaderi(__getObjectID(shader), pname);
    }
    [[nodiscard]] runtime::Value getShaderi(const Handle& shader, int32_t pname) {
        return getShaderParameter(shader, pname);
    }
    [[nodiscard]] std::optional<std::string> getShaderInfoLog(const Handle& shader);
    [[nodiscard]] Handle createProgram() { return created_(NativeCFFI::wren_gl_create_program(), GLObject::kProgram); }
    // Deletes the GL program; the handle leaves the registry and its id becomes 0.
    void deleteProgram(const Handle& program);
    void attachShader(const Handle& program, const Handle& shader);
    void bindAttribLocation(const Handle& program, int32_t index, const std::string& name) {
        NativeCFFI::wren_gl_bind_attrib_location(__getObjectID(program), index, name);
    }
    void linkProgram(const Handle& program) { NativeCFFI::wren_gl_link_program(__getObjectID(program)); }
    [[nodiscard]] runtime::Value getProgramParameter(const Handle& program, int32_t pname) {
        return NativeCFFI::wren_gl_get_programi(__getObjectID(program), pname);
    }
    [[nodiscard]] runtime::Value getProgrami(const Handle& program, int32_t pname) {
        return getProgramParameter(program, pname);
    }
    [[nodiscard]] std::optional<std::string> getProgramInfoLog(const Handle& program);
    void useProgram(const Handle& program) {
        __currentProgram = program;
        NativeCFFI::wren_gl_use_program(__getObjectID(program));
    }
    [[nodiscard]] int32_t getAttribLocation(const Handle& program, const std::string& name) {
        return NativeCFFI::wren_gl_get_attrib_location(__getObjectID(program), name);
    }
    [[nodiscard]] int32_t getUniformLocation(const Handle& program, const std::string& name) {
        return NativeCFFI::wren_gl_get_uniform_location(__getObjectID(program), name);
    }
    // The native record with the fields name, size and type.
    [[nodiscard]] runtime::Value getActiveUniform(const Handle& program, int32_t index) {
        return NativeCFFI::wren_gl_get_active_uniform(__getObjectID(program), index);
    }

    // ---- Uniforms
    void uniform1f(int32_t location, double x) { NativeCFFI::wren_gl_uniform1f(location, static_cast<float>(x)); }
    void uniform1i(int32_t location, int32_t x) { NativeCFFI::wren_gl_uniform1i(location, x); }
    void uniform2f(int32_t location, double x, double y) {
        NativeCFFI::wren_gl_uniform2f(location, static_cast<float>(x), static_cast<float>(y));
    }
    void uniform2i(int32_t location, int32_t x, int32_t y) { NativeCFFI::wren_gl_uniform2i(location, x, y); }
    void uniform2fv(int32_t location, int32_t count, const DataPointer& v) {
        NativeCFFI::wren_gl_uniform2fv(location, count, v.toFloat());
    }
    void uniform3f(int32_t location, double x, double y, double z) {
        NativeCFFI::wren_gl_uniform3f(location, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    void uniform3i(int32_t location, int32_t x, int32_t y, int32_t z) {
        NativeCFFI::wren_gl_uniform3i(location, x, y, z);
    }
    void uniform3fv(int32_t location, int32_t count, const DataPointer& v) {
        NativeCFFI::wren_gl_uniform3fv(location, count, v.toFloat());
    }
    void uniform4f(int32_t location, double x, double y, double z, double w) {
        NativeCFFI::wren_gl_uniform4f(location, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                                      static_cast<float>(w));
    }
    void uniform4i(int32_t location, int32_t x, int32_t y, int32_t z, int32_t w) {
        NativeCFFI::wren_gl_uniform4i(location, x, y, z, w);
    }
    void uniform4fv(int32_t location, int32_t count, const DataPointer& v) {
        NativeCFFI::wren_gl_uniform4fv(location, count, v.toFloat());
    }
    void uniformMatrix2fv(int32_t location, int32_t count, bool transpose, const DataPointer& v) {
        NativeCFFI::wren_gl_uniform_matrix2fv(location, count, transpose, v.toFloat());
    }
    void uniformMatrix3fv(int32_t location, int32_t count, bool transpose, const DataPointer& v) {
        NativeCFFI::wren_gl_uniform_matrix3fv(location, count, transpose, v.toFloat());
    }
    void uniformMatrix4fv(int32_t location, int32_t count, bool transpose, const DataPointer& v) {
        NativeCFFI::wren_gl_uniform_matrix4fv(location, count, transpose, v.toFloat());
    }

    // ---- Vertex attributes and drawing
    void enableVertexAttribArray(int32_t index) { NativeCFFI::wren_gl_enable_vertex_attrib_array(index); }
    void disableVertexAttribArray(int32_t index) { NativeCFFI::wren_gl_disable_vertex_attrib_array(index); }
    void vertexAttribPointer(int32_t index, int32_t size, int32_t valueType, bool normalized, int32_t stride,
                             const DataPointer& offset) {
        NativeCFFI::wren_gl_vertex_attrib_pointer(index, size, valueType, normalized, stride, offset.toFloat());
    }
    void vertexAttrib1f(int32_t index, double x) { NativeCFFI::wren_gl_vertex_attrib1f(index, static_cast<float>(x)); }
    void vertexAttrib2f(int32_t index, double x, double y) {
        NativeCFFI::wren_gl_vertex_attrib2f(index, static_cast<float>(x), static_cast<float>(y));
    }
    void vertexAttrib3f(int32_t index, double x, double y, double z) {
        NativeCFFI::wren_gl_vertex_attrib3f(index, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    void vertexAttrib4f(int32_t index, double x, double y, double z, double w) {
        NativeCFFI::wren_gl_vertex_attrib4f(index, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                                            static_cast<float>(w));
    }
    void drawArrays(int32_t mode, int32_t first, int32_t count) {
        runtime::limits::within(count, runtime::limits::MaxElements, "Vertex count");
        NativeCFFI::wren_gl_draw_arrays(mode, first, count);
    }
    void drawElements(int32_t mode, int32_t count, int32_t indexType, const DataPointer& offset) {
        runtime::limits::within(count, runtime::limits::MaxElements, "Index count");
        NativeCFFI::wren_gl_draw_elements(mode, count, indexType, offset.toFloat());
    }

    // ---- State queries (WebGL-shaped results)
    // A number, boolean, string, handle, typed array or array of booleans, by the enumerant.
    [[nodiscard]] runtime::Value getParameter(int32_t pname);
    [[nodiscard]] std::optional<std::string> getString(int32_t pname);
    [[nodiscard]] bool getBoolean(int32_t pname) { return NativeCFFI::wren_gl_get_boolean(pname); }
    void getBooleanv(int32_t pname, const DataPointer& data) {
        NativeCFFI::wren_gl_get_booleanv(pname, data.toFloat());
    }
    [[nodiscard]] double getFloat(int32_t pname) { return NativeCFFI::wren_gl_get_float(pname); }
    void getFloatv(int32_t pname, const DataPointer& data) { NativeCFFI::wren_gl_get_floatv(pname, data.toFloat()); }
    [[nodiscard]] int32_t getInteger(int32_t pname) { return NativeCFFI::wren_gl_get_integer(pname); }
    void getIntegerv(int32_t pname, const DataPointer& data) {
        NativeCFFI::wren_gl_get_integerv(pname, data.toFloat());
    }

    // ---- Extensions
    // The driver's extension names without "GL_", read once per process; the cached array itself.
    [[nodiscard]] runtime::Ref<runtime::Array> getSupportedExtensions();
    // The object for a name the driver reports and that has a class, made on its first request and
    // shared by every context afterwards; null for any other name.
    [[nodiscard]] runtime::Ref<runtime::Object> getExtension(const std::string& name);

private:
    // Wraps a new GL name in a registered handle; null for name 0.
    [[nodiscard]] static Handle created_(int32_t id, int32_t kind);
    // Takes the handle out of the registry and retires its name, so a stale handle can never
    // reach a GL object that later reuses the name; returns the name to delete (0 for null).
    [[nodiscard]] static int32_t retired_(const Handle& object);
    // The driver keeps width x height pixels of storage: sizes by name meet the picture limit.
    static void checkPixels_(int32_t width, int32_t height, const std::string& what) {
        runtime::limits::product({{width, what + " width"}, {height, what + " height"}},
                                 runtime::native::image_limit::MaxPixels, what + " pixels");
    }
};

}  // namespace wren::_internal::backend::native

// The OpenGL ES 2 entries that take no memory: objects, binding, render state, shaders and
// programs, uniforms and constant attributes, drawing arrays. Each runs the GL function of the
// same meaning on the current context. Buffers and programs get delete entries of their own
// (listed among the extra entries), which the table lacks.
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "runtime/NativeEntry.h"
#include "runtime/Value.h"

namespace native::gl {

namespace {
namespace gl_state_detail {

using runtime::Value;

GLuint u(int32_t v) { return static_cast<GLuint>(v); }
GLenum e(int32_t v) { return static_cast<GLenum>(v); }

void activeTexture(int32_t unit) { glActiveTexture(e(unit)); }
void attachShader(int32_t program, int32_t shader) { glAttachShader(u(program), u(shader)); }
void bindAttribLocation(int32_t program, int32_t index, const std::string& name) {
    glBindAttribLocation(u(program), u(index), name.c_str());
}
void bindBuffer(int32_t target, int32_t buffer) { glBindBuffer(e(target), u(buffer)); }
void bindFramebuffer(int32_t target, int32_t fb) { glBindFramebuffer(e(target), u(fb)); }
void bindRenderbuffer(int32_t target, int32_t rb) { glBindRenderbuffer(e(target), u(rb)); }
void bindTexture(int32_t target, int32_t texture) { glBindTexture(e(target), u(texture)); }
void blendEquation(int32_t mode) { glBlendEquation(e(mode)); }
void blendFunc(int32_t s, int32_t d) { glBlendFunc(e(s), e(d)); }
void blendFuncSeparate(int32_t sRGB, int32_t dRGB, int32_t sA, int32_t dA) {
    glBlendFuncSeparate(e(sRGB), e(dRGB), e(sA), e(dA));
}
int32_t checkFramebufferStatus(int32_t target) { return static_cast<int32_t>(glCheckFramebufferStatus(e(target))); }
void clear(int32_t mask) { glClear(static_cast<GLbitfield>(mask)); }
void clearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
void clearDepthf(float d) { glClearDepthf(d); }
void clearStencil(int32_t s) { glClearStencil(s); }
void colorMask(bool r, bool g, bool b, bool a) { glColorMask(r, g, b, a); }
void compileShader(int32_t shader) { glCompileShader(u(shader)); }

int32_t createBuffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return static_cast<int32_t>(name);
}
int32_t createFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return static_cast<int32_t>(name);
}
int32_t createProgram() { return static_cast<int32_t>(glCreateProgram()); }
int32_t createRenderbuffer() {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    return static_cast<int32_t>(name);
}
int32_t createShader(int32_t type) { return static_cast<int32_t>(glCreateShader(e(type))); }
int32_t createTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return static_cast<int32_t>(name);
}

void cullFace(int32_t mode) { glCullFace(e(mode)); }
void deleteBuffer(int32_t name) {
    GLuint n = u(name);
    glDeleteBuffers(1, &n);
}
void deleteFramebuffer(int32_t name) {
    GLuint n = u(name);
    glDeleteFramebuffers(1, &n);
}
void deleteProgram(int32_t name) { glDeleteProgram(u(name)); }
void deleteRenderbuffer(int32_t name) {
    GLuint n = u(name);
    glDeleteRenderbuffers(1, &n);
}
void deleteShader(int32_t name) { glDeleteShader(u(name)); }
void deleteTexture(int32_t name) {
    GLuint n = u(name);
    glDeleteTextures(1, &n);
}
void depthFunc(int32_t f) { glDepthFunc(e(f)); }
void depthMask(bool flag) { glDepthMask(flag); }
void disable(int32_t cap) { glDisable(e(cap)); }
void disableVertexAttribArray(int32_t index) { glDisableVertexAttribArray(u(index)); }
void drawArrays(int32_t mode, int32_t first, int32_t count) { glDrawArrays(e(mode), first, count); }
void enable(int32_t cap) { glEnable(e(cap)); }
void enableVertexAttribArray(int32_t index) { glEnableVertexAttribArray(u(index)); }
void framebufferRenderbuffer(int32_t target, int32_t attachment, int32_t rbTarget, int32_t rb) {
    glFramebufferRenderbuffer(e(target), e(attachment), e(rbTarget), u(rb));
}
void framebufferTexture2D(int32_t target, int32_t attachment, int32_t texTarget, int32_t texture, int32_t level) {
    glFramebufferTexture2D(e(target), e(attachment), e(texTarget), u(texture), level);
}
void frontFace(int32_t mode) { glFrontFace(e(mode)); }
void generateMipmap(int32_t target) { glGenerateMipmap(e(target)); }

Value getActiveUniform(int32_t program, int32_t index) {
    GLint count = 0;
    glGetProgramiv(u(program), GL_ACTIVE_UNIFORMS, &count);
    if (index < 0 || index >= count) return nullptr;
    GLint maxLength = 0;
    glGetProgramiv(u(program), GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1, '\0');
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(u(program), u(index), static_cast<GLsizei>(name.size()), &length, &size, &type, name.data());
    Value record = Value::object();
    record.setField("name", std::string(name.data(), static_cast<size_t>(length > 0 ? length : 0)));
    record.setField("size", static_cast<int32_t>(size));
    record.setField("type", static_cast<int32_t>(type));
    return record;
}
int32_t getAttribLocation(int32_t program, const std::string& name) { return glGetAttribLocation(u(program), name.c_str()); }

Value getString(int32_t name) {
    const GLubyte* s = glGetString(e(name));
    if (!s) return nullptr;
    return Value(std::string(reinterpret_cast<const char*>(s)));
}
// Answers true when the context has the extension (named without "GL_"), null otherwise.
Value getExtension(const std::string& name) {
    const GLubyte* list = glGetString(GL_EXTENSIONS);
    if (!list || name.empty()) return nullptr;
    std::string wanted = "GL_" + name;
    std::string_view all(reinterpret_cast<const char*>(list));
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(' ', at);
        if (end == std::string_view::npos) end = all.size();
        if (all.substr(at, end - at) == wanted) return Value(true);
        at = end + 1;
    }
    return nullptr;
}

Value infoLog(bool program, int32_t name) {
    GLint length = 0;
    if (program) {
        if (!glIsProgram(u(name))) return nullptr;
        glGetProgramiv(u(name), GL_INFO_LOG_LENGTH, &length);
    } else {
        if (!glIsShader(u(name))) return nullptr;
        glGetShaderiv(u(name), GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) return Value(std::string());
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    if (program) {
        glGetProgramInfoLog(u(name), static_cast<GLsizei>(text.size()), &written, text.data());
    } else {
        glGetShaderInfoLog(u(name), static_cast<GLsizei>(text.size()), &written, text.data());
    }
    return Value(std::string(text.data(), static_cast<size_t>(written > 0 ? written : 0)));
}
Value getProgramInfoLog(int32_t program) { return infoLog(true, program); }
Value getShaderInfoLog(int32_t shader) { return infoLog(false, shader); }
// Some parameters are several values (a compute program's work-group size is three), so GL gets
// room for them and the first is answered.
int32_t getProgrami(int32_t program, int32_t pname) {
    GLint v[4] = {};
    glGetProgramiv(u(program), e(pname), v);
    return v[0];
}
int32_t getShaderi(int32_t shader, int32_t pname) {
    GLint v[4] = {};
    glGetShaderiv(u(shader), e(pname), v);
    return v[0];
}
int32_t getUniformLocation(int32_t program, const std::string& name) { return glGetUniformLocation(u(program), name.c_str()); }
void linkProgram(int32_t program) { glLinkProgram(u(program)); }
void renderbufferStorage(int32_t target, int32_t format, int32_t width, int32_t height) {
    glRenderbufferStorage(e(target), e(format), width, height);
}
void scissor(int32_t x, int32_t y, int32_t w, int32_t h) { glScissor(x, y, w, h); }
void shaderSource(int32_t shader, const std::string& source) {
    const GLchar* text = source.data();
    auto length = static_cast<GLint>(source.size());
    glShaderSource(u(shader), 1, &text, &length);
}
void stencilFunc(int32_t func, int32_t ref, int32_t mask) { glStencilFunc(e(func), ref, u(mask)); }
void stencilMask(int32_t mask) { glStencilMask(u(mask)); }
void stencilOpSeparate(int32_t face, int32_t sfail, int32_t dpfail, int32_t dppass) {
    glStencilOpSeparate(e(face), e(sfail), e(dpfail), e(dppass));
}
void texParameterf(int32_t target, int32_t pname, float v) { glTexParameterf(e(target), e(pname), v); }
void texParameteri(int32_t target, int32_t pname, int32_t v) { glTexParameteri(e(target), e(pname), v); }
void uniform1f(int32_t loc, float x) { glUniform1f(loc, x); }
void uniform1i(int32_t loc, int32_t x) { glUniform1i(loc, x); }
void uniform2f(int32_t loc, float x, float y) { glUniform2f(loc, x, y); }
void uniform2i(int32_t loc, int32_t x, int32_t y) { glUniform2i(loc, x, y); }
void uniform3f(int32_t loc, float x, float y, float z) { glUniform3f(loc, x, y, z); }
void uniform3i(int32_t loc, int32_t x, int32_t y, int32_t z) { glUniform3i(loc, x, y, z); }
void uniform4f(int32_t loc, float x, float y, float z, float w) { glUniform4f(loc, x, y, z, w); }
void uniform4i(int32_t loc, int32_t x, int32_t y, int32_t z, int32_t w) { glUniform4i(loc, x, y, z, w); }
void useProgram(int32_t program) { glUseProgram(u(program)); }
void vertexAttrib1f(int32_t i, float x) { glVertexAttrib1f(u(i), x); }
void vertexAttrib2f(int32_t i, float x, float y) { glVertexAttrib2f(u(i), x, y); }
void vertexAttrib3f(int32_t i, float x, float y, float z) { glVertexAttrib3f(u(i), x, y, z); }
void vertexAttrib4f(int32_t i, float x, float y, float z, float w) { glVertexAttrib4f(u(i), x, y, z, w); }
void viewport(int32_t x, int32_t y, int32_t w, int32_t h) { glViewport(x, y, w, h); }

NATIVE_ENTRY(wren_gl_active_texture, activeTexture);
NATIVE_ENTRY(wren_gl_attach_shader, attachShader);
NATIVE_ENTRY(wren_gl_bind_attrib_location, bindAttribLocation);
NATIVE_ENTRY(wren_gl_bind_buffer, bindBuffer);
NATIVE_ENTRY(wren_gl_bind_framebuffer, bindFramebuffer);
NATIVE_ENTRY(wren_gl_bind_renderbuffer, bindRenderbuffer);
NATIVE_ENTRY(wren_gl_bind_texture, bindTexture);
NATIVE_ENTRY(wren_gl_blend_equation, blendEquation);
NATIVE_ENTRY(wren_gl_blend_func, blendFunc);
NATIVE_ENTRY(wren_gl_blend_func_separate, blendFuncSeparate);
NATIVE_ENTRY(wren_gl_check_framebuffer_status, checkFramebufferStatus);
NATIVE_ENTRY(wren_gl_clear, clear);
NATIVE_ENTRY(wren_gl_clear_color, clearColor);
NATIVE_ENTRY(wren_gl_clear_depthf, clearDepthf);
NATIVE_ENTRY(wren_gl_clear_stencil, clearStencil);
NATIVE_ENTRY(wren_gl_color_mask, colorMask);
NATIVE_ENTRY(wren_gl_compile_shader, compileShader);
NATIVE_ENTRY(wren_gl_create_buffer, createBuffer);
NATIVE_ENTRY(wren_gl_create_framebuffer, createFramebuffer);
NATIVE_ENTRY(wren_gl_create_program, createProgram);
NATIVE_ENTRY(wren_gl_create_renderbuffer, createRenderbuffer);
NATIVE_ENTRY(wren_gl_create_shader, createShader);
NATIVE_ENTRY(wren_gl_create_texture, createTexture);
NATIVE_ENTRY(wren_gl_cull_face, cullFace);
NATIVE_ENTRY(wren_gl_delete_buffer, deleteBuffer);
NATIVE_ENTRY(wren_gl_delete_framebuffer, deleteFramebuffer);
NATIVE_ENTRY(wren_gl_delete_program, deleteProgram);
NATIVE_ENTRY(wren_gl_delete_renderbuffer, deleteRenderbuffer);
NATIVE_ENTRY(wren_gl_delete_shader, deleteShader);
NATIVE_ENTRY(wren_gl_delete_texture, deleteTexture);
NATIVE_ENTRY(wren_gl_depth_func, depthFunc);
NATIVE_ENTRY(wren_gl_depth_mask, depthMask);
NATIVE_ENTRY(wren_gl_disable, disable);
NATIVE_ENTRY(wren_gl_disable_vertex_attrib_array, disableVertexAttribArray);
NATIVE_ENTRY(wren_gl_draw_arrays, drawArrays);
NATIVE_ENTRY(wren_gl_enable, enable);
NATIVE_ENTRY(wren_gl_enable_vertex_attrib_array, enableVertexAttribArray);
NATIVE_ENTRY(wren_gl_framebuffer_renderbuffer, framebufferRenderbuffer);
NATIVE_ENTRY(wren_gl_framebuffer_texture2D, framebufferTexture2D);
NATIVE_ENTRY(wren_gl_front_face, frontFace);
NATIVE_ENTRY(wren_gl_generate_mipmap, generateMipmap);
NATIVE_ENTRY(wren_gl_get_active_uniform, getActiveUniform);
NATIVE_ENTRY(wren_gl_get_attrib_location, getAttribLocation);
NATIVE_ENTRY(wren_gl_get_extension, getExtension);
NATIVE_ENTRY(wren_gl_get_program_info_log, getProgramInfoLog);
NATIVE_ENTRY(wren_gl_get_programi, getProgrami);
NATIVE_ENTRY(wren_gl_get_shader_info_log, getShaderInfoLog);
NATIVE_ENTRY(wren_gl_get_shaderi, getShaderi);
NATIVE_ENTRY(wren_gl_get_string, getString);
NATIVE_ENTRY(wren_gl_get_uniform_location, getUniformLocation);
NATIVE_ENTRY(wren_gl_link_program, linkProgram);
NATIVE_ENTRY(wren_gl_renderbuffer_storage, renderbufferStorage);
NATIVE_ENTRY(wren_gl_scissor, scissor);
NATIVE_ENTRY(wren_gl_shader_source, shaderSource);
NATIVE_ENTRY(wren_gl_stencil_func, stencilFunc);
NATIVE_ENTRY(wren_gl_stencil_mask, stencilMask);
NATIVE_ENTRY(wren_gl_stencil_op_separate, stencilOpSeparate);
NATIVE_ENTRY(wren_gl_tex_parameterf, texParameterf);
NATIVE_ENTRY(wren_gl_tex_parameteri, texParameteri);
NATIVE_ENTRY(wren_gl_uniform1f, uniform1f);
NATIVE_ENTRY(wren_gl_uniform1i, uniform1i);
NATIVE_ENTRY(wren_gl_uniform2f, uniform2f);
NATIVE_ENTRY(wren_gl_uniform2i, uniform2i);
NATIVE_ENTRY(wren_gl_uniform3f, uniform3f);
NATIVE_ENTRY(wren_gl_uniform3i, uniform3i);
NATIVE_ENTRY(wren_gl_uniform4f, uniform4f);
NATIVE_ENTRY(wren_gl_uniform4i, uniform4i);
NATIVE_ENTRY(wren_gl_use_program, useProgram);
NATIVE_ENTRY(wren_gl_vertex_attrib1f, vertexAttrib1f);
NATIVE_ENTRY(wren_gl_vertex_attrib2f, vertexAttrib2f);
NATIVE_ENTRY(wren_gl_vertex_attrib3f, vertexAttrib3f);
NATIVE_ENTRY(wren_gl_vertex_attrib4f, vertexAttrib4f);
NATIVE_ENTRY(wren_gl_viewport, viewport);

}  // namespace gl_state_detail
}  // namespace

}  // namespace native::gl

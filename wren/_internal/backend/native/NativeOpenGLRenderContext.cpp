#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"

#include <charconv>
#include <string_view>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/NativeEntry.h"
#include "runtime/Regex.h"
#include "wren/graphics/opengl/ext/Extensions.h"

// Pointers reach the context by name as numbers (an address or a byte offset), as the entries take them.
template <>
wren::utils::DataPointer runtime::fromValue<wren::utils::DataPointer>(const runtime::Value& value) {
    return wren::utils::DataPointer::_new(value.toFloat());
}

namespace wren::_internal::backend::native {

using runtime::Args;
using runtime::Ref;
using runtime::Value;

RUNTIME_REGISTER_CLASS(NativeOpenGLRenderContext, "wren._internal.backend.native.NativeOpenGLRenderContext",
                       runtime::Object) {
    using C = NativeOpenGLRenderContext;
#define WREN_GL_CONTEXT_DESCRIBE(name, value) c.field(#name, &C::name);
    WREN_GL_CONTEXT_CONSTANTS(WREN_GL_CONTEXT_DESCRIBE)
#undef WREN_GL_CONTEXT_DESCRIBE
    c.field("type", &C::type).field("version", &C::version);
    c.field("__arrayBufferBinding", &C::__arrayBufferBinding);
    c.field("__elementBufferBinding", &C::__elementBufferBinding);
    c.field("__contextID", &C::__contextID).field("__currentProgram", &C::__currentProgram);
    c.field("__framebufferBinding", &C::__framebufferBinding).field("__initialized", &C::__initialized);
    c.field("__isContextLost", &C::__isContextLost).field("__renderbufferBinding", &C::__renderbufferBinding);
    c.field("__texture2DBinding", &C::__texture2DBinding).field("__textureCubeMapBinding", &C::__textureCubeMapBinding);

    c.staticField("__lastContextID", &C::__lastContextID);
    c.staticField("__extensionObjectConstructors", &C::__extensionObjectConstructors);
    c.staticField("__extensionObjects", &C::__extensionObjects);
    c.staticField("__supportedExtensions", &C::__supportedExtensions);

    c.method("__initialize", &C::__initialize).method("__contextLost", &C::__contextLost);
    c.method("__getObjectID", 1,
             [](C&, Args a) { return Value(C::__getObjectID(runtime::argOr<C::Handle>(a, 0, nullptr))); });
#define WREN_GL_CONTEXT_METHOD(name) c.method(#name, &C::name);
// GL's null object is name 0: a null handle unbinds, deletes nothing or names no object.
#define WREN_GL_CONTEXT_HANDLES(name, ...) c.method(#name, &C::name, runtime::mayBeNull<__VA_ARGS__>);
    WREN_GL_CONTEXT_METHOD(activeTexture) WREN_GL_CONTEXT_HANDLES(attachShader, 0, 1)
    WREN_GL_CONTEXT_HANDLES(bindAttribLocation, 0) WREN_GL_CONTEXT_HANDLES(bindBuffer, 1)
    WREN_GL_CONTEXT_HANDLES(bindFramebuffer, 1) WREN_GL_CONTEXT_HANDLES(bindRenderbuffer, 1)
    WREN_GL_CONTEXT_HANDLES(bindTexture, 1) WREN_GL_CONTEXT_METHOD(blendEquation) WREN_GL_CONTEXT_METHOD(blendFunc)
    WREN_GL_CONTEXT_METHOD(blendFuncSeparate) WREN_GL_CONTEXT_METHOD(bufferData)
    WREN_GL_CONTEXT_METHOD(checkFramebufferStatus) WREN_GL_CONTEXT_METHOD(clear) WREN_GL_CONTEXT_METHOD(clearColor)
    WREN_GL_CONTEXT_METHOD(clearDepthf) WREN_GL_CONTEXT_METHOD(clearStencil) WREN_GL_CONTEXT_METHOD(colorMask)
    WREN_GL_CONTEXT_HANDLES(compileShader, 0) WREN_GL_CONTEXT_METHOD(createBuffer)
    WREN_GL_CONTEXT_METHOD(createFramebuffer) WREN_GL_CONTEXT_METHOD(createProgram)
    WREN_GL_CONTEXT_METHOD(createRenderbuffer) WREN_GL_CONTEXT_METHOD(createShader)
    WREN_GL_CONTEXT_METHOD(createTexture) WREN_GL_CONTEXT_METHOD(cullFace) WREN_GL_CONTEXT_HANDLES(deleteBuffer, 0)
    WREN_GL_CONTEXT_HANDLES(deleteFramebuffer, 0) WREN_GL_CONTEXT_HANDLES(deleteProgram, 0)
    WREN_GL_CONTEXT_HANDLES(deleteRenderbuffer, 0) WREN_GL_CONTEXT_HANDLES(deleteShader, 0)
    WREN_GL_CONTEXT_HANDLES(deleteTexture, 0) WREN_GL_CONTEXT_METHOD(depthFunc) WREN_GL_CONTEXT_METHOD(depthMask)
    WREN_GL_CONTEXT_METHOD(disable) WREN_GL_CONTEXT_METHOD(disableVertexAttribArray) WREN_GL_CONTEXT_METHOD(drawArrays)
    WREN_GL_CONTEXT_METHOD(drawElements) WREN_GL_CONTEXT_METHOD(enable) WREN_GL_CONTEXT_METHOD(enableVertexAttribArray)
    WREN_GL_CONTEXT_HANDLES(framebufferRenderbuffer, 3) WREN_GL_CONTEXT_HANDLES(framebufferTexture2D, 3)
    WREN_GL_CONTEXT_METHOD(frontFace) WREN_GL_CONTEXT_METHOD(generateMipmap)
    WREN_GL_CONTEXT_HANDLES(getActiveUniform, 0) WREN_GL_CONTEXT_HANDLES(getAttribLocation, 0)
    WREN_GL_CONTEXT_METHOD(getBoolean) WREN_GL_CONTEXT_METHOD(getBooleanv) WREN_GL_CONTEXT_METHOD(getExtension)
    WREN_GL_CONTEXT_METHOD(getFloat) WREN_GL_CONTEXT_METHOD(getFloatv) WREN_GL_CONTEXT_METHOD(getInteger)
    WREN_GL_CONTEXT_METHOD(getIntegerv) WREN_GL_CONTEXT_METHOD(getParameter)
    WREN_GL_CONTEXT_HANDLES(getProgramInfoLog, 0) WREN_GL_CONTEXT_HANDLES(getProgramParameter, 0)
    WREN_GL_CONTEXT_HANDLES(getProgrami, 0) WREN_GL_CONTEXT_HANDLES(getShaderInfoLog, 0)
    WREN_GL_CONTEXT_HANDLES(getShaderParameter, 0) WREN_GL_CONTEXT_HANDLES(getShaderi, 0)
    WREN_GL_CONTEXT_METHOD(getString) WREN_GL_CONTEXT_METHOD(getSupportedExtensions)
    WREN_GL_CONTEXT_HANDLES(getUniformLocation, 0) WREN_GL_CONTEXT_HANDLES(linkProgram, 0)
    WREN_GL_CONTEXT_METHOD(renderbufferStorage) WREN_GL_CONTEXT_METHOD(scissor) WREN_GL_CONTEXT_HANDLES(shaderSource, 0)
    WREN_GL_CONTEXT_METHOD(stencilFunc) WREN_GL_CONTEXT_METHOD(stencilMask) WREN_GL_CONTEXT_METHOD(stencilOpSeparate)
    WREN_GL_CONTEXT_METHOD(texImage2D) WREN_GL_CONTEXT_METHOD(texParameterf) WREN_GL_CONTEXT_METHOD(texParameteri)
    WREN_GL_CONTEXT_METHOD(uniform1f) WREN_GL_CONTEXT_METHOD(uniform1i) WREN_GL_CONTEXT_METHOD(uniform2f)
    WREN_GL_CONTEXT_METHOD(uniform2fv) WREN_GL_CONTEXT_METHOD(uniform2i) WREN_GL_CONTEXT_METHOD(uniform3f)
    WREN_GL_CONTEXT_METHOD(uniform3fv) WREN_GL_CONTEXT_METHOD(uniform3i) WREN_GL_CONTEXT_METHOD(uniform4f)
    WREN_GL_CONTEXT_METHOD(uniform4fv) WREN_GL_CONTEXT_METHOD(uniform4i) WREN_GL_CONTEXT_METHOD(uniformMatrix2fv)
    WREN_GL_CONTEXT_METHOD(uniformMatrix3fv) WREN_GL_CONTEXT_METHOD(uniformMatrix4fv)
    WREN_GL_CONTEXT_HANDLES(useProgram, 0) WREN_GL_CONTEXT_METHOD(vertexAttrib1f) WREN_GL_CONTEXT_METHOD(vertexAttrib2f)
    WREN_GL_CONTEXT_METHOD(vertexAttrib3f) WREN_GL_CONTEXT_METHOD(vertexAttrib4f)
    WREN_GL_CONTEXT_METHOD(vertexAttribPointer) WREN_GL_CONTEXT_METHOD(viewport)
#undef WREN_GL_CONTEXT_METHOD
#undef WREN_GL_CONTEXT_HANDLES
}

namespace {
namespace render_context_detail {

// The first number of a version string, cut after one digit behind the point; 2.0 without one.
double parseVersion(const std::optional<std::string>& text) {
    if (!text) return 2.0;
    runtime::Regex number("[0-9]+[.]?[0-9]?", "i");
    if (!number.match(*text)) return 2.0;
    const std::string digits = *number.matched(0);
    double value = 2.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// The buffer and program deletes sit outside the entry-point table; they are looked up once by
// name and signature like its slots.
runtime::native::FunctionType<"iv"> extraDeleteEntry(const char* name) {
    const runtime::native::Entry* entry = runtime::native::findEntry(name);
    if (!entry) throw runtime::Exception(std::string("Native entry point ") + name + " is not available");
    if (entry->signature != "iv") throw runtime::Exception(std::string(name) + " does not have signature iv");
    return reinterpret_cast<runtime::native::FunctionType<"iv">>(entry->function);
}

}  // namespace render_context_detail
}  // namespace

NativeOpenGLRenderContext::NativeOpenGLRenderContext() {
    __contextID = __lastContextID;
    ++__lastContextID;
    __initialize();
    const Value versionString = getParameter(VERSION);
    const std::optional<std::string> text =
        versionString.isNull() ? std::nullopt : std::optional<std::string>(versionString.toString());
    type = text && text->find("OpenGL ES") != std::string::npos ? "opengles" : "opengl";
    version = render_context_detail::parseVersion(text);
}

void NativeOpenGLRenderContext::__initialize() {
    if (__initialized) return;
#define WREN_GL_EXTENSION_MAKER(name)                                                                    \
    __extensionObjectConstructors->set(#name, Value(runtime::DynamicFunction([](Args) {                \
                                           return Value(runtime::make<::wren::graphics::opengl::ext::name>()); \
                                       })));
    WREN_GL_EXTENSIONS(WREN_GL_EXTENSION_MAKER)
#undef WREN_GL_EXTENSION_MAKER
    __initialized = true;
}

void NativeOpenGLRenderContext::__contextLost() {
    __isContextLost = true;
    __arrayBufferBinding = nullptr;
    __elementBufferBinding = nullptr;
    __currentProgram = nullptr;
    __framebufferBinding = nullptr;
    __renderbufferBinding = nullptr;
    __texture2DBinding = nullptr;
    __textureCubeMapBinding = nullptr;
}

NativeOpenGLRenderContext::Handle NativeOpenGLRenderContext::created_(int32_t id, int32_t kind) {
    if (id == 0) return nullptr;
    auto handle = runtime::make<GLObject>(id);
    handle->ptr = NativeCFFI::wren_gl_object_register(id, kind, Value(handle));
    return handle;
}

int32_t NativeOpenGLRenderContext::retired_(const Handle& object) {
    if (!object) return 0;
    NativeCFFI::wren_gl_object_deregister(Value(object));
    const int32_t id = object->id;
    object->id = 0;
    return id;
}

void NativeOpenGLRenderContext::deleteBuffer(const Handle& buffer) {
    static const auto entry = render_context_detail::extraDeleteEntry("wren_gl_delete_buffer");
    entry(retired_(buffer));
}

void NativeOpenGLRenderContext::deleteProgram(const Handle& program) {
    static const auto entry = render_context_detail::extraDeleteEntry("wren_gl_delete_program");
    entry(retired_(program));
}

void NativeOpenGLRenderContext::deleteTexture(const Handle& texture) {
    NativeCFFI::wren_gl_delete_texture(retired_(texture));
}

void NativeOpenGLRenderContext::deleteFramebuffer(const Handle& framebuffer) {
    NativeCFFI::wren_gl_delete_framebuffer(retired_(framebuffer));
}

void NativeOpenGLRenderContext::deleteRenderbuffer(const Handle& renderbuffer) {
    NativeCFFI::wren_gl_delete_renderbuffer(retired_(renderbuffer));
}

void NativeOpenGLRenderContext::deleteShader(const Handle& shader) {
    NativeCFFI::wren_gl_delete_shader(retired_(shader));
}

void NativeOpenGLRenderContext::attachShader(const Handle& program, const Handle& shader) {
    if (program && shader) {
        if (!program->refs) {
            program->refs = runtime::make<runtime::Array>();
            program->refs->editAsHolder().emplace_back(shader);
        } else {
            auto& items = program->refs->editAsHolder();
            bool held = false;
            for (const Value& item : items) held = held || item.asObject().get() == shader.get();
            if (!held) items.emplace_back(shader);
        }
    }
    NativeCFFI::wren_gl_attach_shader(__getObjectID(program), __getObjectID(shader));
}

}  // namespace wren::_internal::backend::native

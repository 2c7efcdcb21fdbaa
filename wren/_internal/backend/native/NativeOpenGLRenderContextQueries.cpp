// The render context's state queries and its extension objects.
#include <cstdint>
#include <string_view>

#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/graphics/opengl/_GLProgram/GLProgram_Impl_.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/Bytes.h"
#include "wren/utils/DataPointer.h"

namespace wren::_internal::backend::native {

using runtime::Ref;
using runtime::Value;
using wren::utils::ArrayBufferView;

namespace {
namespace render_context_queries_detail {

std::optional<std::string> text(const Value& nativeValue) {
    if (nativeValue.isNull()) return std::nullopt;
    return nativeValue.toString();
}

// A new typed view of `count` elements that a vector getter fills.
template <class Fill>
Value filledView(int32_t count, int32_t viewType, Fill fill) {
    Ref<ArrayBufferView> view = ArrayBufferView::_new(count, viewType);
    // A view of no elements has no storage and so no address to hand over: it stays empty.
    if (count <= 0 || !view->buffer) return Value(view);
    const wren::utils::DataPointer data = wren::utils::DataPointer::fromArrayBufferView(view);
    fill(data.toFloat());
    return Value(view);
}

}  // namespace render_context_queries_detail
}  // namespace

std::optional<std::string> NativeOpenGLRenderContext::getString(int32_t pname) {
    return render_context_queries_detail::text(NativeCFFI::wren_gl_get_string(pname));
}

std::optional<std::string> NativeOpenGLRenderContext::getShaderInfoLog(const Handle& shader) {
    return render_context_queries_detail::text(NativeCFFI::wren_gl_get_shader_info_log(__getObjectID(shader)));
}

std::optional<std::string> NativeOpenGLRenderContext::getProgramInfoLog(const Handle& program) {
    return render_context_queries_detail::text(NativeCFFI::wren_gl_get_program_info_log(__getObjectID(program)));
}

Value NativeOpenGLRenderContext::getParameter(int32_t pname) {
    using namespace render_context_queries_detail;
    auto floats = [pname](int32_t count) {
        return filledView(count, ArrayBufferView::Float32,
                          [pname](double at) { NativeCFFI::wren_gl_get_floatv(pname, at); });
    };
    auto ints = [pname](int32_t count, int32_t viewType) {
        return filledView(count, viewType, [pname](double at) { NativeCFFI::wren_gl_get_integerv(pname, at); });
    };
    auto handle = [pname](int32_t kind) {
        return Value(GLObject::fromInt(kind, NativeCFFI::wren_gl_get_integer(pname)));
    };
    switch (pname) {
        case 0x0C22:  // COLOR_CLEAR_VALUE
        case 0x8005:  // BLEND_COLOR
            return floats(4);
        case 0x0B70:  // DEPTH_RANGE
        case 0x846D:  // ALIASED_POINT_SIZE_RANGE
        case 0x846E:  // ALIASED_LINE_WIDTH_RANGE
            return floats(2);
        case 0x0BA2:  // VIEWPORT
        case 0x0C10:  // SCISSOR_BOX
            return ints(4, ArrayBufferView::Int32);
        case 0x0D3A:  // MAX_VIEWPORT_DIMS
            return ints(2, ArrayBufferView::Int32);
        case 0x86A3:  // COMPRESSED_TEXTURE_FORMATS, as many as NUM_COMPRESSED_TEXTURE_FORMATS says
            return ints(NativeCFFI::wren_gl_get_integer(0x86A2), ArrayBufferView::UInt32);
        case 0x0C23: {  // COLOR_WRITEMASK
            const Ref<wren::utils::Bytes> bytes = wren::utils::Bytes::alloc(4);
            NativeCFFI::wren_gl_get_booleanv(pname, wren::utils::DataPointer::fromBytes(bytes).toFloat());
            return Value::array({bytes->get(0) != 0, bytes->get(1) != 0, bytes->get(2) != 0, bytes->get(3) != 0});
        }
        case 0x0B21:  // LINE_WIDTH
        case 0x0B73:  // DEPTH_CLEAR_VALUE
        case 0x2A00:  // POLYGON_OFFSET_UNITS
        case 0x8038:  // POLYGON_OFFSET_FACTOR
        case 0x80AA:  // SAMPLE_COVERAGE_VALUE
            return Value(static_cast<double>(NativeCFFI::wren_gl_get_float(pname)));
        case 0x0B44:  // CULL_FACE
        case 0x0B71:  // DEPTH_TEST
        case 0x0B72:  // DEPTH_WRITEMASK
        case 0x0B90:  // STENCIL_TEST
        case 0x0BD0:  // DITHER
        case 0x0BE2:  // BLEND
        case 0x0C11:  // SCISSOR_TEST
        case 0x8037:  // POLYGON_OFFSET_FILL
        case 0x80AB:  // SAMPLE_COVERAGE_INVERT
        case 0x9240:  // UNPACK_FLIP_Y_WEBGL
        case 0x9241:  // UNPACK_PREMULTIPLY_ALPHA_WEBGL
            return Value(NativeCFFI::wren_gl_get_boolean(pname));
        case 0x1F00:  // VENDOR
        case 0x1F01:  // RENDERER
        case 0x1F02:  // VERSION
        case 0x8B8C:  // SHADING_LANGUAGE_VERSION
        {
            std::optional<std::string> s = getString(pname);
            return s ? Value(std::move(*s)) : Value();
        }
        case 0x8069:  // TEXTURE_BINDING_2D
        case 0x8514:  // TEXTURE_BINDING_CUBE_MAP
            return handle(GLObject::kTexture);
        case 0x8894:  // ARRAY_BUFFER_BINDING
        case 0x8895:  // ELEMENT_ARRAY_BUFFER_BINDING
            return handle(GLObject::kBuffer);
        case 0x8B8D:  // CURRENT_PROGRAM
            return Value(::wren::graphics::opengl::_GLProgram::GLProgram_Impl_::fromInt(
                NativeCFFI::wren_gl_get_integer(pname)));
        case 0x8CA6:  // FRAMEBUFFER_BINDING
            return handle(GLObject::kFramebuffer);
        case 0x8CA7:  // RENDERBUFFER_BINDING
            return handle(GLObject::kRenderbuffer);
        default: return Value(NativeCFFI::wren_gl_get_integer(pname));
    }
}

Ref<runtime::Array> NativeOpenGLRenderContext::getSupportedExtensions() {
    if (__supportedExtensions) return __supportedExtensions;
    __supportedExtensions = runtime::make<runtime::Array>();
    const Value reported = NativeCFFI::wren_gl_get_string(0x1F03);  // EXTENSIONS
    if (reported.isNull()) return __supportedExtensions;
    const std::string names = reported.toString();
    auto& items = __supportedExtensions->editAsHolder();
    // Every single space splits, so doubled and trailing spaces leave empty names.
    size_t start = 0;
    // Ends: each pass moves past one more space of the text, or stops at its end.
    while (true) {
        const size_t space = names.find(' ', start);
        std::string_view piece(names.data() + start, (space == std::string::npos ? names.size() : space) - start);
        if (piece.starts_with("GL_")) piece.remove_prefix(3);
        items.emplace_back(std::string(piece));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return __supportedExtensions;
}

Ref<runtime::Object> NativeOpenGLRenderContext::getExtension(const std::string& name) {
    if (!__extensionObjects) {
        __extensionObjects = runtime::make<runtime::DynamicObject>();
        for (const Value& reported : getSupportedExtensions()->items) {
            const std::string known = reported.toString();
            if (__extensionObjectConstructors->has(known)) __extensionObjects->set(known, Value());
        }
    }
    if (!__extensionObjects->has(name)) return nullptr;
    const Value held = __extensionObjects->get(name);
    if (!held.isNull()) return held.asObject();
    const Value made = __extensionObjectConstructors->get(name).call();
    __extensionObjects->set(name, made);
    (void)NativeCFFI::wren_gl_get_extension(name);
    return made.asObject();
}

}  // namespace wren::_internal::backend::native

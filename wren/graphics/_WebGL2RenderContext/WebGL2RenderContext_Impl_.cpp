#include "wren/graphics/_WebGL2RenderContext/WebGL2RenderContext_Impl_.h"

#include <algorithm>

#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/utils/DataPointer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace wren::graphics::_WebGL2RenderContext {

utils::BytePointer WebGL2RenderContext_Impl_::__tempPointer{runtime::make<utils::BytePointerData>(nullptr, 0)};

RUNTIME_REGISTER_CLASS(WebGL2RenderContext_Impl_, "wren.graphics._WebGL2RenderContext.WebGL2RenderContext_Impl_",
                       runtime::Object) {
    using W = WebGL2RenderContext_Impl_;
    c.staticField("__tempPointer", [] { return runtime::Value(runtime::Ref<utils::BytePointerData>(W::__tempPointer.get())); })
        .staticMethod("bufferData", &W::bufferData, runtime::mayBeNull<2>)
        .staticMethod("uniformMatrix2fv", &W::uniformMatrix2fv, runtime::mayBeNull<3>)
        .staticMethod("uniformMatrix3fv", &W::uniformMatrix3fv, runtime::mayBeNull<3>)
        .staticMethod("uniformMatrix4fv", &W::uniformMatrix4fv, runtime::mayBeNull<3>);
}

namespace {
namespace webgl2_detail {

utils::DataPointer addressOf(const WebGL2RenderContext_Impl_::View& view, int32_t offset) {
    utils::BytePointer::set(WebGL2RenderContext_Impl_::__tempPointer, nullptr, view, nullptr, offset);
    return utils::DataPointer::fromBytesPointer(WebGL2RenderContext_Impl_::__tempPointer);
}

// The caller holds the view for the call; the shared pointer keeps nothing alive after it.
void releaseView() { WebGL2RenderContext_Impl_::__tempPointer->bytes = nullptr; }

// Bytes of the view from the offset on.
int32_t bytesFrom(const WebGL2RenderContext_Impl_::View& view, int32_t offset) {
    if (!view) return 0;
    return std::max(0, view->byteLength - std::max(0, offset));
}

using Upload = void (_internal::backend::native::NativeOpenGLRenderContext::*)(int32_t, int32_t, bool,
                                                                               const utils::DataPointer&);

void matrices(const WebGL2RenderContext_Impl_::GLContext& gl, int32_t location, bool transpose,
              const WebGL2RenderContext_Impl_::View& values, std::optional<int32_t> offset,
              std::optional<int32_t> length, int32_t side, Upload upload) {
    if (!gl) runtime::throwNullReference();
    const int32_t byteOffset = offset.value_or(0);
    const int32_t elements = side * side;
    int32_t count = values ? values->length / elements : 0;
    if (length) count = *length;
    // Never more matrices than the view holds past the offset.
    count = std::clamp(count, 0, bytesFrom(values, byteOffset) / (elements * 4));
    const utils::DataPointer address = addressOf(values, byteOffset);
    ((*gl).*upload)(location, count, transpose, address);
    releaseView();
}

}  // namespace webgl2_detail
}  // namespace

void WebGL2RenderContext_Impl_::bufferData(const GLContext& gl, int32_t target, const View& data, int32_t usage,
                                           std::optional<int32_t> offset, std::optional<int32_t>) {
    if (!gl) runtime::throwNullReference();
    const int32_t byteOffset = offset.value_or(0);
    const int32_t size = webgl2_detail::bytesFrom(data, byteOffset);
    const utils::DataPointer address = webgl2_detail::addressOf(data, byteOffset);
    gl->bufferData(target, size, address, usage);
    webgl2_detail::releaseView();
}

void WebGL2RenderContext_Impl_::uniformMatrix2fv(const GLContext& gl, int32_t location, bool transpose,
                                                 const View& values, std::optional<int32_t> offset,
                                                 std::optional<int32_t> length) {
    webgl2_detail::matrices(gl, location, transpose, values, offset, length, 2,
                            &_internal::backend::native::NativeOpenGLRenderContext::uniformMatrix2fv);
}

void WebGL2RenderContext_Impl_::uniformMatrix3fv(const GLContext& gl, int32_t location, bool transpose,
                                                 const View& values, std::optional<int32_t> offset,
                                                 std::optional<int32_t> length) {
    webgl2_detail::matrices(gl, location, transpose, values, offset, length, 3,
                            &_internal::backend::native::NativeOpenGLRenderContext::uniformMatrix3fv);
}

void WebGL2RenderContext_Impl_::uniformMatrix4fv(const GLContext& gl, int32_t location, bool transpose,
                                                 const View& values, std::optional<int32_t> offset,
                                                 std::optional<int32_t> length) {
    webgl2_detail::matrices(gl, location, transpose, values, offset, length, 4,
                            &_internal::backend::native::NativeOpenGLRenderContext::uniformMatrix4fv);
}

}  // namespace wren::graphics::_WebGL2RenderContext

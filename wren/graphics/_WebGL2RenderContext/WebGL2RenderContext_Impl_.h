// Uploads from typed-array views through the GL context: each call points one shared byte
// pointer at the view and passes the address of its storage, with the byte size or matrix count,
// to a single native GL call. Nothing is copied. A byte offset moves the address and shrinks the
// size or count so that the native call never reads past the end of the view.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/BytePointer.h"

namespace wren::_internal::backend::native {
class NativeOpenGLRenderContext;
}

namespace wren::graphics::_WebGL2RenderContext {

class WebGL2RenderContext_Impl_ : public runtime::Object {
    RUNTIME_CLASS(WebGL2RenderContext_Impl_);

    using GLContext = runtime::Ref<_internal::backend::native::NativeOpenGLRenderContext>;
    using View = runtime::Ref<utils::ArrayBufferView>;

    static void bufferData(const GLContext& gl, int32_t target, const View& data, int32_t usage,
                           std::optional<int32_t> offset = std::nullopt, std::optional<int32_t> length = std::nullopt);
    static void uniformMatrix2fv(const GLContext& gl, int32_t location, bool transpose, const View& values,
                                 std::optional<int32_t> offset = std::nullopt, std::optional<int32_t> length = std::nullopt);
    static void uniformMatrix3fv(const GLContext& gl, int32_t location, bool transpose, const View& values,
                                 std::optional<int32_t> offset = std::nullopt, std::optional<int32_t> length = std::nullopt);
    static void uniformMatrix4fv(const GLContext& gl, int32_t location, bool transpose, const View& values,
                                 std::optional<int32_t> offset = std::nullopt, std::optional<int32_t> length = std::nullopt);

    static utils::BytePointer __tempPointer;
};

}  // namespace wren::graphics::_WebGL2RenderContext

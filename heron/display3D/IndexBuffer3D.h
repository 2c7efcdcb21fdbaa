// A GPU element buffer of unsigned 16-bit indices, made by the 3D context and drawn by
// `Context3D::drawTriangles`.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/graphics/opengl/GLObject.h"
#include "wren/utils/ArrayBufferView.h"

namespace heron::display3D {

class Context3D;

class IndexBuffer3D : public runtime::Object {
public:
    IndexBuffer3D(Context3D* context, int32_t numIndices, int32_t bufferUsage);
    ~IndexBuffer3D() override;

    void dispose();
    void uploadFromTypedArray(const runtime::Ref<wren::utils::ArrayBufferView>& data,
                              std::optional<int32_t> byteLength = std::nullopt);

    // Weak: bitmap data may keep this after its context is gone.
    runtime::Weak<Context3D> __context;
    runtime::Ref<wren::graphics::opengl::GLObject> __id;
    int32_t numIndices_ = 0;
    int32_t usage_ = 0;
};

}  // namespace heron::display3D

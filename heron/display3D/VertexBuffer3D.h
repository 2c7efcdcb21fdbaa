// A GPU array buffer of vertices, made by the 3D context. Storage is allocated by the first
// upload, which replaces the whole buffer with the typed array's bytes.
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

class VertexBuffer3D : public runtime::Object {
public:
    // Usage 0 "dynamicDraw", 1 "staticDraw".
    VertexBuffer3D(Context3D* context, int32_t numVertices, int32_t data32PerVertex, int32_t bufferUsage);
    ~VertexBuffer3D() override;

    void dispose();
    void uploadFromTypedArray(const runtime::Ref<wren::utils::ArrayBufferView>& data,
                              std::optional<int32_t> byteLength = std::nullopt);

    // Weak: bitmap data may keep a buffer after its context is gone.
    runtime::Weak<Context3D> __context;
    int32_t data32PerVertex_ = 0;
    runtime::Ref<wren::graphics::opengl::GLObject> __id;
    int32_t numVertices_ = 0;
    int32_t stride_ = 0;
    int32_t usage_ = 0;
};

}  // namespace heron::display3D

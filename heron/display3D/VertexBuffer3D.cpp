#include "heron/display3D/VertexBuffer3D.h"

#include "heron/display3D/Context3D.h"
#include "wren/utils/DataPointer.h"

namespace heron::display3D {

namespace {
int32_t glUsageOf(const Context3D::GL& gl, int32_t bufferUsage) {
    return bufferUsage == 0 ? gl.DYNAMIC_DRAW : gl.STATIC_DRAW;
}
int32_t bytesToSend(const wren::utils::ArrayBufferView& data, std::optional<int32_t> byteLength) {
    // Never more than the view holds: the entry would refuse it anyway.
    if (byteLength && *byteLength >= 0 && *byteLength < data.byteLength) return *byteLength;
    return data.byteLength;
}
}  // namespace

VertexBuffer3D::VertexBuffer3D(Context3D* context, int32_t numVertices, int32_t data32PerVertex, int32_t bufferUsage)
    : __context(context), data32PerVertex_(data32PerVertex), numVertices_(numVertices),
      stride_(data32PerVertex * 4) {
    usage_ = glUsageOf(*context->gl, bufferUsage);
    __id = context->gl->createBuffer();
}

VertexBuffer3D::~VertexBuffer3D() {
    // Dropped without a dispose: the GPU memory still goes back, through the context's next frame.
    if (Context3D* context = __context.get(); context && __id) context->orphanBuffer_(std::move(__id));
}

void VertexBuffer3D::dispose() {
    if (__id && __context && __context->gl) __context->gl->deleteBuffer(__id);
    __id = nullptr;
}

void VertexBuffer3D::uploadFromTypedArray(const runtime::Ref<wren::utils::ArrayBufferView>& data,
                                          std::optional<int32_t> byteLength) {
    if (!data || !__id || !__context) return;
    auto& gl = *__context->gl;
    gl.bindBuffer(gl.ARRAY_BUFFER, __id);
    gl.bufferData(gl.ARRAY_BUFFER, bytesToSend(*data, byteLength), wren::utils::DataPointer::fromArrayBufferView(data),
                  usage_);
}

}  // namespace heron::display3D

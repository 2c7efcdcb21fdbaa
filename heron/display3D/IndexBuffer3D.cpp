#include "heron/display3D/IndexBuffer3D.h"

#include "heron/display3D/Context3D.h"
#include "wren/utils/DataPointer.h"

namespace heron::display3D {

namespace {
int32_t indexUsageOf(const Context3D::GL& gl, int32_t bufferUsage) {
    return bufferUsage == 0 ? gl.DYNAMIC_DRAW : gl.STATIC_DRAW;
}
int32_t indexBytesToSend(const wren::utils::ArrayBufferView& data, std::optional<int32_t> byteLength) {
    // Never more than the view holds: the entry would refuse it anyway.
    if (byteLength && *byteLength >= 0 && *byteLength < data.byteLength) return *byteLength;
    return data.byteLength;
}
}  // namespace

IndexBuffer3D::IndexBuffer3D(Context3D* context, int32_t numIndices, int32_t bufferUsage)
    : __context(context), numIndices_(numIndices) {
    usage_ = indexUsageOf(*context->gl, bufferUsage);
    __id = context->gl->createBuffer();
}

IndexBuffer3D::~IndexBuffer3D() {
    if (Context3D* context = __context.get(); context && __id) context->orphanBuffer_(std::move(__id));
}

void IndexBuffer3D::dispose() {
    if (__id && __context && __context->gl) __context->gl->deleteBuffer(__id);
    __id = nullptr;
}

void IndexBuffer3D::uploadFromTypedArray(const runtime::Ref<wren::utils::ArrayBufferView>& data,
                                         std::optional<int32_t> byteLength) {
    if (!data || !__id || !__context) return;
    auto& gl = *__context->gl;
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, __id);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indexBytesToSend(*data, byteLength),
                  wren::utils::DataPointer::fromArrayBufferView(data), usage_);
}

}  // namespace heron::display3D

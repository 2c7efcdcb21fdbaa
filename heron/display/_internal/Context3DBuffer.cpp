#include "heron/display/_internal/Context3DBuffer.h"

#include <cstring>

namespace heron::display::_internal {

// Registered beside the store that is sized by it, which every program with the GPU path links.
RUNTIME_REGISTER_ENUM(context3DElementTypeEnum, "heron.display._internal.Context3DElementType",
                      {{"QUADS", 0}, {"TRIANGLES", 0}, {"TRIANGLE_INDICES", 0}});

using wren::utils::ArrayBufferView;

Context3DBuffer::Context3DBuffer(display3D::Context3D* context3D, Context3DElementType elementType,
                                 int32_t elementCount, int32_t dataPerVertex)
    : dataPerVertex(dataPerVertex), elementType(elementType), context3D(context3D) {
    resize(elementCount);
}

void Context3DBuffer::resize(int32_t count, int32_t floatsPerVertex) {
    if (floatsPerVertex == -1) floatsPerVertex = dataPerVertex;
    elementCount = count;
    if (floatsPerVertex != dataPerVertex) {
        vertexBuffer = nullptr;
        vertexCount = 0;
        dataPerVertex = floatsPerVertex;
    }
    const int64_t required = static_cast<int64_t>(count) * verticesPerElement(elementType) * dataPerVertex;
    const auto length = static_cast<int32_t>(required > 0 ? required : 0);
    if (!vertexBufferData) {
        vertexBufferData = ArrayBufferView::_new(length, ArrayBufferView::Float32);
    } else if (length > vertexBufferData->length) {
        auto grown = ArrayBufferView::_new(length, ArrayBufferView::Float32);
        std::memcpy(grown->bytes(), vertexBufferData->bytes(), static_cast<size_t>(vertexBufferData->byteLength));
        vertexBufferData = grown;
    }
}

void Context3DBuffer::flushVertexBufferData() {
    if (!vertexBufferData || !context3D) return;
    if (vertexBufferData->length > vertexCount) {
        vertexCount = vertexBufferData->length;
        vertexBuffer = context3D->createVertexBuffer(vertexCount, dataPerVertex, 0);
    }
    // An empty store never got a GPU buffer: nothing to upload into.
    if (vertexBuffer) vertexBuffer->uploadFromTypedArray(vertexBufferData);
}

}  // namespace heron::display::_internal

// The growable vertex store a GPU drawing routine keeps per drawn object (a graphics' quads, a
// tile map's tiles): a CPU-side float array the owner writes into, and the GPU buffer it is
// uploaded into whole. It only sizes, grows and uploads; owners draw from `vertexBuffer` with their
// own index buffers. Both only grow, so a store refilled every frame stops allocating.
#pragma once

#include <cstdint>

#include "heron/display/_internal/Context3DElementType.h"
#include "heron/display3D/Context3D.h"
#include "heron/display3D/VertexBuffer3D.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"

namespace heron::display::_internal {

class Context3DBuffer : public runtime::Object {
public:
    Context3DBuffer(display3D::Context3D* context3D, Context3DElementType elementType, int32_t elementCount,
                    int32_t dataPerVertex);

    // A new element count and, unless -1, a new vertex layout (which drops the GPU buffer).
    void resize(int32_t elementCount, int32_t dataPerVertex = -1);
    void flushVertexBufferData();

    [[nodiscard]] float* floats() const { return reinterpret_cast<float*>(vertexBufferData->bytes()); }

    int32_t dataPerVertex = 0;
    int32_t elementCount = 0;
    Context3DElementType elementType = Context3DElementType::QUADS;
    int32_t indexCount = 0;
    runtime::Ref<display3D::VertexBuffer3D> vertexBuffer;
    runtime::Ref<wren::utils::ArrayBufferView> vertexBufferData;
    // Floats (not vertices) in the array when the GPU buffer was made; 0 when there is none.
    int32_t vertexCount = 0;
    // The store's owner draws through this context; it outlives every drawn object's store.
    display3D::Context3D* context3D = nullptr;
};

}  // namespace heron::display::_internal

// The vector recording of a display object that draws (shapes, sprites, text fields), created on
// the owner's first `graphics` read. Drawing calls append commands to `__commands`, which the
// renderers replay; the recorder itself rasterises nothing. Each call grows the local bounds
// (padded by the stroke) incrementally and marks the recording and its owner dirty; `__update`
// sizes the renderers' backing surface from the owner's render transform. The framework's
// cameras push every sprite through `drawQuads`, so that path allocates nothing per call.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/display/BackLink.h"
#include "heron/display/_internal/DrawCommandBuffer.h"
#include "heron/display/_internal/ShaderBuffer.h"
#include "runtime/Nullable.h"
#include "wren/utils/ObjectPool.h"

#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/graphics/cairo/Cairo.h"

namespace heron::display3D {
class VertexBuffer3D;
}
namespace wren::utils {
class ArrayBufferView;
}

namespace heron::display {

class BitmapData;
class DisplayObject;
class Shader;
namespace _internal {
class Context3DBuffer;
}

class Graphics : public runtime::Object {
    RUNTIME_CLASS(Graphics);

    explicit Graphics(DisplayObject* owner);
    ~Graphics() override;

    // ---- drawing calls
    void beginFill(int32_t color = 0, double alpha = 1);
    // The matrix is accepted and ignored.
    void beginShaderFill(const runtime::Ref<Shader>& shader, const geom::Matrix* matrix = nullptr);
    void clear();
    void drawCircle(double x, double y, double radius);
    void drawQuads(const runtime::Ref<_Vector::FloatVector>& rects,
                   const runtime::Ref<_Vector::IntVector>& indices = nullptr,
                   const runtime::Ref<_Vector::FloatVector>& transforms = nullptr);
    void drawRect(double x, double y, double width, double height);
    // Throws ArgumentError when no indices are given and the vertices do not close triangles.
    void drawTriangles(const runtime::Ref<_Vector::FloatVector>& vertices,
                       const runtime::Ref<_Vector::IntVector>& indices = nullptr,
                       const runtime::Ref<_Vector::FloatVector>& uvtData = nullptr,
                       std::optional<int32_t> culling = std::nullopt);
    void endFill();
    // Caps 0 none, 1 round, 2 square; joints 0 bevel, 1 miter, 2 round.
    void lineStyle(std::optional<double> thickness = std::nullopt, int32_t color = 0, double alpha = 1,
                   bool pixelHinting = false, int32_t scaleMode = 2, int32_t caps = 1, int32_t joints = 2,
                   double miterLimit = 3);
    void lineTo(double x, double y);
    void moveTo(double x, double y);
    void overrideBlendMode(std::optional<int32_t> blendMode);

    // Grows rect by the recording's bounds mapped through matrix; nothing without bounds.
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) const;
    // (x, y) in the space matrix maps the recording into (the owner's render space).
    [[nodiscard]] bool __hitTest(double x, double y, bool shapeFlag, const geom::Matrix& matrix);
    void __inflateBounds(double x, double y);
    // Drops the software renderer's surfaces; the recording stays for the next render.
    void __cleanup();
    bool set___dirty(bool value);
    // Makes the recording dirty when a bitmap data it fills or strokes from was disposed since the
    // last look: what it shows of that bitmap, in its raster or on the GPU, is gone.
    void noticeDisposedSources_();
    // Sizes the backing surface, of at most `rasterPixels` pixels, and places it on a whole device
    // pixel.
    void __update(const geom::Matrix* displayMatrix, double pixelRatio, uint64_t rasterPixels);

    // The exact point-in-shape test of the software renderer, for a point already in local
    // coordinates. Until that renderer installs it, a shape test answers from the bounds.
    static inline bool (*hitTestShape_)(Graphics& graphics, double localX, double localY) = nullptr;

    runtime::Ref<geom::Rectangle> __bounds;
    runtime::Ref<_internal::DrawCommandBuffer> __commands = runtime::make<_internal::DrawCommandBuffer>();
    bool __dirty = true;
    bool __hardwareDirty = false;
    int32_t __height = 0;
    bool __managed = false;
    double __positionX = 0;
    double __positionY = 0;
    // The hardware renderer's.
    runtime::Ref<_internal::Context3DBuffer> __quadBuffer;
    runtime::Ref<geom::Matrix> __renderTransform = runtime::make<geom::Matrix>();
    runtime::Ref<wren::utils::ObjectPool<_internal::ShaderBuffer>> __shaderBufferPool =
        runtime::make<wren::utils::ObjectPool<_internal::ShaderBuffer>>(
            [] { return runtime::make<_internal::ShaderBuffer>(); });
    bool __softwareDirty = false;
    double __strokePadding = 0;
    bool __transformDirty = false;
    // The hardware renderer's storage, from here to `__vertexBufferUVT`.
    runtime::Ref<runtime::Object> __triangleIndexBuffer;
    int32_t __triangleIndexBufferCount = 0;
    runtime::Ref<runtime::Object> __triangleIndexBufferData;
    std::vector<runtime::Ref<_internal::ShaderBuffer>> __usedShaderBuffers;
    runtime::Ref<display3D::VertexBuffer3D> __vertexBuffer;
    int32_t __vertexBufferCount = 0;
    int32_t __vertexBufferCountUVT = 0;
    runtime::Ref<wren::utils::ArrayBufferView> __vertexBufferData;
    runtime::Ref<wren::utils::ArrayBufferView> __vertexBufferDataUVT;
    runtime::Ref<display3D::VertexBuffer3D> __vertexBufferUVT;
    bool __visible = false;
    // The owner keeps its recording; the link reads null once the owner is gone.
    BackLink<DisplayObject> __owner;
    int32_t __width = 0;
    runtime::Ref<geom::Matrix> __worldTransform = runtime::make<geom::Matrix>();
    runtime::Ref<wren::graphics::cairo::Cairo> __cairo;
    // The software renderer's bitmap data.
    runtime::Ref<BitmapData> __bitmap;
    double __bitmapScale = 1;

private:
    runtime::Ref<geom::Rectangle> spareBounds_;
    // The shader buffers this recording took from its pool and has not given back: only those go
    // back on `clear`, once each, whatever a write by name put into `__usedShaderBuffers`. A vector,
    // whose room outlives `clear`, so that a frame's fill takes no allocation.
    std::vector<runtime::Ref<_internal::ShaderBuffer>> takenShaderBuffers_;
    // `BitmapData::disposals_` at the last look.
    uint32_t disposalsSeen_ = 0;

public:
    // Cap the backing surface; the hardware renderer sets both to the GPU's texture limit.
    static inline runtime::Nullable<int32_t> maxTextureWidth;
    static inline runtime::Nullable<int32_t> maxTextureHeight;
};

}  // namespace heron::display

// Compiled once, in Graphics.cpp, not in every file that includes this header.
extern template class wren::utils::ObjectPool<heron::display::_internal::ShaderBuffer>;

// The display layer's filter record: how far a filter's output reaches beyond the filtered object
// on each side, what work bitmaps and shader passes the renderers' bitmap cache must prepare for
// it, and whether it changed since it was last applied. Display objects keep their own clones.
// This is the only filter kind, so applying one leaves the bitmap as it is.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {
class BitmapData;
class DisplayObjectRenderer;
class Shader;
}  // namespace heron::display
namespace heron::geom {
class Point;
class Rectangle;
}  // namespace heron::geom

namespace heron::filters {

class BitmapFilter : public runtime::Object {
    RUNTIME_CLASS(BitmapFilter);

    BitmapFilter() = default;

    // A filter with the default settings; nothing of this one is copied.
    [[nodiscard]] virtual runtime::Ref<BitmapFilter> clone() const;
    // The bitmap that holds the result: here the source, unchanged.
    virtual runtime::Ref<display::BitmapData> __applyFilter(const runtime::Ref<display::BitmapData>& bitmapData,
                                                            const runtime::Ref<display::BitmapData>& sourceBitmapData,
                                                            const runtime::Ref<geom::Rectangle>& sourceRect,
                                                            const runtime::Ref<geom::Point>& destPoint);
    // The shader of pass `pass`: none here.
    virtual runtime::Ref<display::Shader> __initShader(const runtime::Ref<display::DisplayObjectRenderer>& renderer,
                                                       int32_t pass,
                                                       const runtime::Ref<display::BitmapData>& sourceBitmapData);

    int32_t __bottomExtension = 0;
    int32_t __leftExtension = 0;
    bool __needSecondBitmapData = true;
    int32_t __numShaderPasses = 0;
    bool __preserveObject = false;
    bool __renderDirty = false;
    int32_t __rightExtension = 0;
    int32_t __shaderBlendMode = 10;  // the normal blend mode
    bool __smooth = true;
    int32_t __topExtension = 0;
};

}  // namespace heron::filters

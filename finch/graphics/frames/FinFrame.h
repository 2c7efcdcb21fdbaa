// One picture of a graphic: a region of its bitmap, where that region sits in the full logical
// picture and how it is stored (trimmed, turned a quarter either way, mirrored). The two cached
// matrices undo the storage: the blit matrix maps the parent bitmap's pixels into the picture, the
// tile matrix maps region-local pixels into it for quads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "finch/math/FinMatrix.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "finch/util/IFinDestroyable.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {
class BitmapData;
}
namespace finch::graphics {
class FinGraphic;
}

namespace finch::graphics::frames {

class FinFrame : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinFrame);

    static constexpr int32_t REGULAR = 0;
    static constexpr int32_t EMPTY = 2;
    using Matrix6 = std::array<double, 6>;

    explicit FinFrame(runtime::Ref<FinGraphic> parent, int32_t angle = 0, bool flipX = false, bool flipY = false,
                      double duration = 0);

    math::FinRect* set_frame(runtime::Ref<math::FinRect> rect);
    void cacheFrameMatrix();
    math::FinMatrix& prepareMatrix(math::FinMatrix& mat, int32_t rotation = 0, bool flipX = false, bool flipY = false);
    math::FinMatrix& prepareTransformedBlitMatrix(math::FinMatrix& mat, int32_t rotation = 0, bool flipX = false,
                                                  bool flipY = false);
    runtime::Ref<heron::display::BitmapData> paint(runtime::Ref<heron::display::BitmapData> bmd = nullptr,
                                                   const heron::geom::Point* point = nullptr, bool mergeAlpha = false,
                                                   bool disposeIfNotEqual = false);
    runtime::Ref<heron::display::BitmapData> paintRotatedAndFlipped(runtime::Ref<heron::display::BitmapData> bmd = nullptr,
                                                                    const heron::geom::Point* point = nullptr,
                                                                    int32_t rotation = 0, bool flipX = false,
                                                                    bool flipY = false, bool mergeAlpha = false,
                                                                    bool disposeIfNotEqual = false);
    // `rect` is moved while clipping and moved back; it must not be a weak rectangle.
    runtime::Ref<FinFrame> clipTo(math::FinRect& rect, runtime::Ref<FinFrame> clippedFrame = nullptr);
    runtime::Ref<FinFrame> copyTo(runtime::Ref<FinFrame> clone = nullptr);
    void destroy() override;

    runtime::Nullable<std::string> name;
    runtime::Ref<math::FinRect> frame;
    runtime::Ref<math::FinRect> uv;
    runtime::Ref<FinGraphic> parent;
    int32_t angle = 0;
    bool flipX = false;
    bool flipY = false;
    runtime::Ref<math::FinBasePoint> sourceSize;
    runtime::Ref<math::FinBasePoint> offset;
    double duration = 0;
    int32_t type = REGULAR;
    runtime::Nullable<Matrix6> tileMatrix;
    runtime::Nullable<Matrix6> blitMatrix;

    static runtime::Ref<heron::geom::Point> _point;
    static runtime::Ref<heron::geom::Rectangle> _rect;
    static runtime::Ref<math::FinMatrix> _matrix;

private:
    // The box spanned by the region's corners through `_matrix`, into `_rect`.
    void blitClipRect_();
};

inline runtime::Ref<heron::geom::Point> FinFrame::_point = runtime::make<heron::geom::Point>();
inline runtime::Ref<heron::geom::Rectangle> FinFrame::_rect = runtime::make<heron::geom::Rectangle>();
inline runtime::Ref<math::FinMatrix> FinFrame::_matrix = runtime::make<math::FinMatrix>();

}  // namespace finch::graphics::frames

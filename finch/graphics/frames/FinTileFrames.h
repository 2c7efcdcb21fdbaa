// A graphic, or a region of it, cut into a grid of equal tiles with an optional gap between them.
// Cached on the graphic: the same cut asked for again gives the collection made the first time.
#pragma once

#include <cstdint>

#include "finch/graphics/frames/FinFramesCollection.h"

namespace finch::graphics::frames {

class FinTileFrames : public FinFramesCollection {
    RUNTIME_CLASS(FinTileFrames);

    explicit FinTileFrames(runtime::Ref<FinGraphic> parent, runtime::Ref<math::FinBasePoint> border = nullptr);

    // `tileSize` and `tileSpacing` are kept by a new collection: they must not be weak points. A
    // negative tile size, or a spacing that steps a tile back onto itself or behind, throws.
    [[nodiscard]] static runtime::Ref<FinTileFrames> fromGraphic(const runtime::Ref<FinGraphic>& graphic,
                                                                 const runtime::Ref<math::FinBasePoint>& tileSize,
                                                                 runtime::Ref<math::FinRect> region = nullptr,
                                                                 runtime::Ref<math::FinBasePoint> tileSpacing = nullptr);
    [[nodiscard]] static runtime::Ref<FinTileFrames> findFrame(FinGraphic& graphic, math::FinBasePoint& tileSize,
                                                               math::FinRect* region = nullptr,
                                                               FinFrame* atlasFrame = nullptr,
                                                               math::FinBasePoint* tileSpacing = nullptr,
                                                               math::FinBasePoint* border = nullptr);
    [[nodiscard]] bool equals(math::FinBasePoint& tileSize, math::FinRect* region = nullptr, FinFrame* atlasFrame = nullptr,
                              math::FinBasePoint* tileSpacing = nullptr, math::FinBasePoint* border = nullptr);
    void destroy() override;

    runtime::Ref<FinFrame> atlasFrame;
    runtime::Ref<math::FinRect> region;
    runtime::Ref<math::FinBasePoint> tileSize;
    runtime::Ref<math::FinBasePoint> tileSpacing;
    int32_t numRows = 0;
    int32_t numCols = 0;
};

}  // namespace finch::graphics::frames

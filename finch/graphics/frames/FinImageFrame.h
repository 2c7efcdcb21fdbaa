// The collection of exactly one frame: one region of a graphic, by default the whole image.
// Registered with the graphic, so asking twice for the same region gives the same collection.
#pragma once

#include "finch/graphics/frames/FinFramesCollection.h"

namespace finch::graphics::frames {

class FinImageFrame : public FinFramesCollection {
    RUNTIME_CLASS(FinImageFrame);

    explicit FinImageFrame(runtime::Ref<FinGraphic> parent, runtime::Ref<math::FinBasePoint> border = nullptr);

    [[nodiscard]] FinFrame* get_frame() const;

    [[nodiscard]] static runtime::Ref<FinImageFrame> findFrame(FinGraphic& graphic, math::FinRect& region,
                                                               runtime::Ref<math::FinBasePoint> border = nullptr);
    [[nodiscard]] static runtime::Ref<FinImageFrame> fromGraphic(const runtime::Ref<FinGraphic>& graphic,
                                                                 runtime::Ref<math::FinRect> region = nullptr);
    [[nodiscard]] static runtime::Ref<FinImageFrame> fromRectangle(const runtime::Value& source,
                                                                   runtime::Ref<math::FinRect> region);
};

}  // namespace finch::graphics::frames

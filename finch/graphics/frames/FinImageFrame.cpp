#include "finch/graphics/frames/FinImageFrame.h"

#include <cmath>

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace finch::graphics::frames {

using math::FinBasePoint;
using math::FinRect;
using runtime::Ref;

namespace {
constexpr double kImageEpsilon = 0.0000001;
}

FinImageFrame::FinImageFrame(Ref<FinGraphic> parent, Ref<FinBasePoint> border)
    : FinFramesCollection(std::move(parent), frameCollectionType(FinFrameCollectionTypeIndex::IMAGE), std::move(border)) {}

FinFrame* FinImageFrame::get_frame() const { return frames && !frames->empty() ? (*frames)[0].get() : nullptr; }

Ref<FinImageFrame> FinImageFrame::findFrame(FinGraphic& graphic, FinRect& region, Ref<FinBasePoint> border) {
    if (!border) border = FinBasePoint::weakFromPool(0, 0);
    auto& list = graphic.getFramesCollections(frameCollectionType(FinFrameCollectionTypeIndex::IMAGE));
    for (size_t i = 0; i < list.size(); ++i) {
        auto* collection = dynamic_cast<FinImageFrame*>(list[i].get());
        if (!collection) continue;
        FinFrame* f = collection->get_frame();
        if (!f || !f->frame) continue;
        FinRect& r = *f->frame;
        const bool regionMatches = std::abs(region.x - r.x) <= kImageEpsilon && std::abs(region.y - r.y) <= kImageEpsilon &&
                                   std::abs(region.width - r.width) <= kImageEpsilon &&
                                   std::abs(region.height - r.height) <= kImageEpsilon;
        r.releaseIfWeak();
        if (regionMatches && border->equalsPoint(*collection->border) && f->type != FinFrame::EMPTY) {
            return Ref<FinImageFrame>(collection);
        }
    }
    border->releaseIfWeak();
    region.releaseIfWeak();
    return nullptr;
}

Ref<FinImageFrame> FinImageFrame::fromGraphic(const Ref<FinGraphic>& graphic, Ref<FinRect> region) {
    if (!graphic || graphic->isDestroyed()) return nullptr;
    Ref<FinRect> probe = FinRect::fromPool(0, 0, graphic->width, graphic->height);
    if (region) probe->set(region->x, region->y, region->width, region->height);
    Ref<FinImageFrame> found = findFrame(*graphic, *probe);
    probe->put();
    if (found) {
        if (region) region->releaseIfWeak();
        return found;
    }
    auto collection = runtime::make<FinImageFrame>(graphic);
    if (!region) {
        region = FinRect::fromPool(0, 0, graphic->width, graphic->height);
        region->_weak = true;
    } else {
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    collection->addSpriteSheetFrame(*region);
    return collection;
}

Ref<FinImageFrame> FinImageFrame::fromRectangle(const runtime::Value& source, Ref<FinRect> region) {
    return fromGraphic(FinG::bitmap->add(source), std::move(region));
}

}  // namespace finch::graphics::frames

RUNTIME_REGISTER_CLASS(finch::graphics::frames::FinImageFrame, "finch.graphics.frames.FinImageFrame",
                       finch::graphics::frames::FinFramesCollection) {
    using finch::graphics::FinGraphic;
    using finch::graphics::frames::FinImageFrame;
    using finch::math::FinBasePoint;
    using finch::math::FinRect;
    using runtime::argOr;
    using runtime::Args;
    using runtime::Value;
    c.field("frame", [](FinImageFrame& f) { return Value(f.get_frame()); });
    c.property("frame", &FinImageFrame::get_frame, nullptr);
    c.method("get_frame", &FinImageFrame::get_frame);
    c.constructor([](Args a) {
        return runtime::make<FinImageFrame>(runtime::argOr<runtime::Ref<FinGraphic>>(a, 0, nullptr),
                                            runtime::argOr<runtime::Ref<FinBasePoint>>(a, 1, nullptr));
    });
    c.staticMethod("findFrame", 3, [](Args a) {
        const auto graphic = runtime::arg<runtime::Ref<FinGraphic>>(a, 0);
        const auto region = runtime::arg<runtime::Ref<FinRect>>(a, 1);
        return Value(
            FinImageFrame::findFrame(*graphic, *region, runtime::argOr<runtime::Ref<FinBasePoint>>(a, 2, nullptr)));
    });
    c.staticMethod("fromGraphic", 2, [](Args a) {
        return Value(FinImageFrame::fromGraphic(runtime::argOr<runtime::Ref<FinGraphic>>(a, 0, nullptr),
                                                runtime::argOr<runtime::Ref<FinRect>>(a, 1, nullptr)));
    });
    c.staticMethod("fromRectangle", 2, [](Args a) {
        return Value(FinImageFrame::fromRectangle(runtime::arg<Value>(a, 0),
                                                  runtime::argOr<runtime::Ref<FinRect>>(a, 1, nullptr)));
    });
}

#include "finch/graphics/frames/FinTileFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Value.h"
#include "runtime/ValueConversions.h"

namespace finch::graphics::frames {

using math::FinBasePoint;
using math::FinRect;
using runtime::Ref;

namespace {
constexpr double kTileEpsilon = 0.0000001;
bool tileNear(double a, double b) { return std::abs(a - b) <= kTileEpsilon; }

// A tile of 0 is one cell on its axis; any other tile needs a whole size and a step forwards to the
// next, or the grid has no count to divide out.
void checkTileAxis(const char* axis, double size, double spacing) {
    size = std::floor(size);
    spacing = std::floor(spacing);
    if (size == 0 || (size > 0 && size + spacing > 0)) return;
    throw runtime::Exception(std::string("FinTileFrames.fromGraphic: a tile ") + axis + " of " +
                             runtime::formatFloat(size) + " with a spacing of " + runtime::formatFloat(spacing) +
                             " cuts no grid");
}
}  // namespace

FinTileFrames::FinTileFrames(Ref<FinGraphic> parent, Ref<FinBasePoint> border)
    : FinFramesCollection(std::move(parent), frameCollectionType(FinFrameCollectionTypeIndex::TILES), std::move(border)) {}

Ref<FinTileFrames> FinTileFrames::fromGraphic(const Ref<FinGraphic>& graphic, const Ref<FinBasePoint>& tileSize,
                                              Ref<FinRect> region, Ref<FinBasePoint> tileSpacing) {
    if (Ref<FinTileFrames> cached = findFrame(*graphic, *tileSize, region.get(), nullptr, tileSpacing.get())) return cached;
    checkTileAxis("width", tileSize->x, tileSpacing ? tileSpacing->x : 0);
    checkTileAxis("height", tileSize->y, tileSpacing ? tileSpacing->y : 0);
    if (region) {
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    } else {
        region = FinRect::fromPool(0, 0, graphic->width, graphic->height);
    }
    if (!tileSpacing) tileSpacing = FinBasePoint::fromPool(0, 0);
    region->set(std::floor(region->x), std::floor(region->y), std::floor(region->width), std::floor(region->height));
    tileSpacing->set(std::floor(tileSpacing->x), std::floor(tileSpacing->y));
    tileSize->set(std::floor(tileSize->x), std::floor(tileSize->y));
    const double spacedWidth = tileSize->x + tileSpacing->x;
    const double spacedHeight = tileSize->y + tileSpacing->y;
    const auto count = [](double length, double spacing, double spaced) {
        return runtime::toInt32(std::trunc((length + spacing) / spaced));
    };
    const int32_t numRows = tileSize->y == 0 ? 1 : count(region->height, tileSpacing->y, spacedHeight);
    const int32_t numCols = tileSize->x == 0 ? 1 : count(region->width, tileSpacing->x, spacedWidth);
    // A frame is made for every tile and every row is walked: a region and tile size from a caller
    // meet the object limit.
    runtime::limits::product({{numRows, "Tile rows"}, {numCols, "Tile columns"}}, runtime::limits::MaxObjects, "Tile count");
    auto collection = runtime::make<FinTileFrames>(graphic);
    collection->atlasFrame = nullptr;
    collection->region = region;
    collection->tileSize = tileSize;
    collection->tileSpacing = tileSpacing;
    for (int32_t r = 0; r < numRows; ++r) {
        for (int32_t c = 0; c < numCols; ++c) {
            Ref<FinRect> cell = FinRect::fromPool(region->x + c * spacedWidth, region->y + r * spacedHeight, tileSize->x,
                                                  tileSize->y);
            collection->addSpriteSheetFrame(*cell);
            cell->put();
        }
    }
    collection->numCols = numCols;
    collection->numRows = numRows;
    return collection;
}

Ref<FinTileFrames> FinTileFrames::findFrame(FinGraphic& graphic, FinBasePoint& tileSize, FinRect* region,
                                            FinFrame* /*atlasFrame*/, FinBasePoint* tileSpacing, FinBasePoint* border) {
    auto& list = graphic.getFramesCollections(frameCollectionType(FinFrameCollectionTypeIndex::TILES));
    for (size_t i = 0; i < list.size(); ++i) {
        auto* collection = dynamic_cast<FinTileFrames*>(list[i].get());
        if (collection && collection->equals(tileSize, region, nullptr, tileSpacing, border)) {
            return Ref<FinTileFrames>(collection);
        }
    }
    return nullptr;
}

bool FinTileFrames::equals(FinBasePoint& size, FinRect* region_, FinFrame* atlas, FinBasePoint* spacing,
                           FinBasePoint* border_) {
    if (!region && !atlasFrame) return false;
    Ref<FinRect> r(atlas ? atlas->frame.get() : region_);
    if (!r) {
        r = FinRect::fromPool(0, 0, parent->width, parent->height);
        r->_weak = true;
    }
    Ref<FinBasePoint> s(spacing);
    if (!s) s = FinBasePoint::weakFromPool(0, 0);
    Ref<FinBasePoint> b(border_);
    if (!b) b = FinBasePoint::weakFromPool(0, 0);
    // Every weak default goes back to its pool whatever the answer.
    auto release = [&] {
        r->releaseIfWeak();
        size.releaseIfWeak();
        s->releaseIfWeak();
        b->releaseIfWeak();
    };
    if (atlas != atlasFrame.get()) {
        release();
        return false;
    }
    const bool same = region && tileNear(r->x, region->x) && tileNear(r->y, region->y) && tileNear(r->width, region->width) &&
                      tileNear(r->height, region->height) && tileNear(size.x, tileSize->x) && tileNear(size.y, tileSize->y) &&
                      tileNear(s->x, tileSpacing->x) && tileNear(s->y, tileSpacing->y) && tileNear(b->x, border->x) &&
                      tileNear(b->y, border->y);
    release();
    return same;
}

void FinTileFrames::destroy() {
    FinFramesCollection::destroy();
    atlasFrame = nullptr;
    region = util::FinDestroyUtil::put(region);
    tileSize = util::FinDestroyUtil::put(tileSize);
    tileSpacing = util::FinDestroyUtil::put(tileSpacing);
}

}  // namespace finch::graphics::frames

RUNTIME_REGISTER_CLASS(finch::graphics::frames::FinTileFrames, "finch.graphics.frames.FinTileFrames",
                       finch::graphics::frames::FinFramesCollection) {
    using finch::graphics::frames::FinTileFrames;
    c.field("atlasFrame", &FinTileFrames::atlasFrame).field("region", &FinTileFrames::region);
    c.field("tileSize", &FinTileFrames::tileSize).field("tileSpacing", &FinTileFrames::tileSpacing);
    c.field("numRows", &FinTileFrames::numRows).field("numCols", &FinTileFrames::numCols);
    c.method("destroy", &FinTileFrames::destroy);
    using finch::graphics::FinGraphic;
    using finch::graphics::frames::FinFrame;
    using finch::math::FinBasePoint;
    using finch::math::FinRect;
    using runtime::argOr;
    using runtime::Args;
    using runtime::Value;
    c.method("equals", 5, [](FinTileFrames& f, Args a) {
        const auto tileSize = runtime::arg<runtime::Ref<FinBasePoint>>(a, 0);
        return Value(f.equals(*tileSize, runtime::argOr<runtime::Ref<FinRect>>(a, 1, nullptr).get(),
                              runtime::argOr<runtime::Ref<FinFrame>>(a, 2, nullptr).get(),
                              runtime::argOr<runtime::Ref<FinBasePoint>>(a, 3, nullptr).get(),
                              runtime::argOr<runtime::Ref<FinBasePoint>>(a, 4, nullptr).get()));
    });
    c.staticMethod("findFrame", 6, [](Args a) {
        const auto graphic = runtime::arg<runtime::Ref<FinGraphic>>(a, 0);
        const auto tileSize = runtime::arg<runtime::Ref<FinBasePoint>>(a, 1);
        return Value(FinTileFrames::findFrame(*graphic, *tileSize,
                                              runtime::argOr<runtime::Ref<FinRect>>(a, 2, nullptr).get(),
                                              runtime::argOr<runtime::Ref<FinFrame>>(a, 3, nullptr).get(),
                                              runtime::argOr<runtime::Ref<FinBasePoint>>(a, 4, nullptr).get(),
                                              runtime::argOr<runtime::Ref<FinBasePoint>>(a, 5, nullptr).get()));
    });
    c.staticMethod("fromGraphic", 4, [](Args a) {
        return Value(FinTileFrames::fromGraphic(runtime::arg<runtime::Ref<FinGraphic>>(a, 0),
                                                runtime::arg<runtime::Ref<FinBasePoint>>(a, 1),
                                                runtime::argOr<runtime::Ref<FinRect>>(a, 2, nullptr),
                                                runtime::argOr<runtime::Ref<FinBasePoint>>(a, 3, nullptr)));
    });
}

#include "source/play/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "finch/FinSprite.h"
#include "finch/addons/kite/FinKiteSpace.h"
#include "heron/display/BitmapData.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/AABB.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/GeomPolyList.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Polygon.h"
#include "kite/shape/ShapeList.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "source/play/CollisionGroups.h"
#include "wren/utils/Log.h"

RUNTIME_REGISTER_CLASS(play::Terrain, "play.Terrain", runtime::Object) {
    using play::Terrain;
    c.constructor([](runtime::Args a) {
        return runtime::make<Terrain>(runtime::arg<runtime::Value>(a, 0), runtime::argOr(a, 1, 30.0),
                                      runtime::argOr(a, 2, 5.0));
    });
    c.field("cellSize", &Terrain::cellSize).field("subSize", &Terrain::subSize);
    c.field("width", &Terrain::width).field("height", &Terrain::height);
    c.field("cells", &Terrain::cells).field("isoBounds", &Terrain::isoBounds).field("sprite", &Terrain::sprite);
    c.field("isoGranularity", &Terrain::isoGranularity).field("isoQuality", &Terrain::isoQuality);
    c.field("filter", &Terrain::filter);
    c.method("iso", &Terrain::iso)
        .method("invalidate", &Terrain::invalidate, runtime::mayBeNull<0>)
        .method("destroy", &Terrain::destroy);
}

namespace play {

using kite::geom::GeomPoly;
using kite::geom::GeomPolyList;

namespace {

constexpr const char* kSpriteKey = "play.Terrain.sprite";

// The pieces a cell that has ground holds on average, at most, however it is carved. A whole cell
// is one square and an outline through a cell cuts its ground into a few; over 3,000 craters on each
// of the four maps the carved ground held at most a little over three a cell. (The most one cell
// can give is far more, 26 for a checkerboard of its samples, but pools sized for every cell with
// ground at that many would hold 40 to 55 MB that no stage uses.)
constexpr int64_t kPiecesPerGroundCell = 4;

using kite_impl::util::KI_Recycler;

// Adds to `kept`, when there is one, the pooled blocks that the work of its own lifetime keeps.
// Only the pieces' own work is counted: tracing and decomposing fill the engine's pools of
// temporaries, once, and the cell's body stays the cell's whatever it holds.
class KeptBy {
public:
    explicit KeptBy(KI_Recycler::Census* kept) : kept_(kept) {
        if (kept_) before_ = KI_Recycler::census();
    }
    ~KeptBy() {
        if (!kept_) return;
        const KI_Recycler::Census after = KI_Recycler::census();
        for (size_t i = 0; i < after.size(); ++i) (*kept_)[i] += after[i] - before_[i];
    }
    KeptBy(const KeptBy&) = delete;
    KeptBy& operator=(const KeptBy&) = delete;

private:
    KI_Recycler::Census* kept_;
    KI_Recycler::Census before_{};
};

// The lowest byte of the ARGB value: blue.
double blueAt(heron::display::BitmapData& pixels, int32_t x, int32_t y) {
    return static_cast<double>(pixels.getPixel32(x, y) & 0xFF);
}

}  // namespace

Terrain::Terrain(const runtime::Value& mask, double ncellSize, double nsubSize) {
    filter = runtime::make<kite::dynamics::InteractionFilter>(collision::GROUND, collision::EVERYTHING);
    isoQuality = 8;
    // A copy of its own under a key of its own: explosions paint into these pixels, and neither a
    // retried stage nor anything loading the picture by its path may see the craters.
    sprite = runtime::make<finch::FinSprite>(0, 0);
    sprite->loadGraphic(mask, false, 0, 0, true, std::string(kSpriteKey));
    cellSize = ncellSize;
    subSize = nsubSize;
    width = runtime::toInt32(std::ceil(sprite->get_width() / cellSize));
    height = runtime::toInt32(std::ceil(sprite->get_height() / cellSize));
    // A cell size by name may cut the picture into any number of columns and rows; a terrain
    // refused lets go of its copy of the picture as a destroyed one does.
    int64_t count = 0;
    try {
        count = runtime::limits::product({{width, "Terrain columns"}, {height, "Terrain rows"}}, runtime::limits::MaxElements,
                                         "Terrain cells");
    } catch (...) {
        destroy();
        throw;
    }
    cells.assign(static_cast<size_t>(count), nullptr);
    isoBounds = runtime::make<kite::geom::AABB>(0, 0, cellSize, cellSize);
    isoGranularity = kite::geom::Vec2::get(subSize, subSize);
    isoFunction_ = [this](double x, double y) -> std::optional<double> { return iso(x, y); };
}

Terrain::~Terrain() = default;

double Terrain::iso(double x, double y) {
    heron::display::BitmapData* pixels = sprite ? sprite->get_pixels() : nullptr;
    // Without a picture there is no ground anywhere.
    if (!pixels) return 128;
    const int32_t cx = std::clamp(runtime::toInt32(x), 0, std::max(pixels->width - 1, 0));
    const int32_t cy = std::clamp(runtime::toInt32(y), 0, std::max(pixels->height - 1, 0));
    const double fx = std::clamp(x - cx, 0.0, 1.0);
    const double fy = std::clamp(y - cy, 0.0, 1.0);
    const double s00 = blueAt(*pixels, cx, cy);
    const double s01 = blueAt(*pixels, cx, cy + 1);
    const double s10 = blueAt(*pixels, cx + 1, cy);
    const double s11 = blueAt(*pixels, cx + 1, cy + 1);
    return 128 - (s00 * (1 - fx) * (1 - fy) + s10 * fx * (1 - fy) + s01 * (1 - fx) * fy + s11 * fx * fy);
}

void Terrain::invalidate(kite::geom::AABB* region) {
    if (!region) return;
    const auto min = region->get_min();
    const auto max = region->get_max();
    // The grid as the cells hold it: the width, the height and the cells can each be written by
    // name, and a cell index is taken only where a cell is, over no more columns or rows than the
    // cells fill, and none where a size was written below zero.
    const auto count = static_cast<int64_t>(cells.size());
    const int64_t columns = std::clamp<int64_t>(width, 0, count);
    const int64_t rows = columns > 0 ? std::clamp<int64_t>(height, 0, (count + columns - 1) / columns) : 0;
    const int32_t firstColumn = std::max(0, runtime::toInt32(min->get_x() / cellSize));
    const auto lastColumn = static_cast<int32_t>(std::min<int64_t>(runtime::toInt32(max->get_x() / cellSize), columns - 1));
    const int32_t firstRow = std::max(0, runtime::toInt32(min->get_y() / cellSize));
    const auto lastRow = static_cast<int32_t>(std::min<int64_t>(runtime::toInt32(max->get_y() / cellSize), rows - 1));
    KI_Recycler::Census kept{};
    kept_ = poolsSized_ ? nullptr : &kept;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) rebuildCell_(column, row);
    }
    if (!kept_) return;
    kept_ = nullptr;
    sizePools_(kept);
}

// Craters cut the ground into more pieces than the map's own; the engine's pools, which grow only
// when they run dry, are grown once, when the first ground is built, to hold every cell that has
// ground then at `kPiecesPerGroundCell` pieces, so that the craters after it find every record in
// them. Explosions only take ground away: no other cell gains any in play. What one piece keeps
// (its shape with its records and vertices, its place in the broad phase) is what the first
// ground's pieces kept, on average.
void Terrain::sizePools_(const KI_Recycler::Census& kept) {
    int64_t groundCells = 0;
    int64_t pieces = 0;
    for (const auto& body : cells) {
        const int32_t n = body ? body->get_shapes()->get_length() : 0;
        groundCells += n > 0 ? 1 : 0;
        pieces += n;
    }
    if (pieces == 0) return;
    poolsSized_ = true;
    const int64_t most = groundCells * kPiecesPerGroundCell;
    if (most > pieces) KI_Recycler::reserve(kept, static_cast<double>(most - pieces) / static_cast<double>(pieces));
}

void Terrain::rebuildCell_(int32_t column, int32_t row) {
    const size_t index = static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width);
    if (index >= cells.size()) return;  // the last row, when the cells were written short of it
    runtime::Ref<kite::phys::Body>& body = cells[index];
    if (body) {
        body->set_space(nullptr);
        body->get_shapes()->clear();
    }
    isoBounds->set_x(column * cellSize);
    isoBounds->set_y(row * cellSize);
    const runtime::Ref<GeomPolyList> polygons =
        kite::geom::MarchingSquares::run(isoFunction_, isoBounds.get(), isoGranularity.get(), isoQuality, nullptr, true);
    if (polygons->empty()) return;
    if (!body) body = runtime::make<kite::phys::Body>(kite::phys::BodyType::get_STATIC());
    const auto polygonIt = polygons->iterator();
    while (polygonIt->hasNext()) {
        const runtime::Ref<GeomPoly> polygon = polygonIt->next();
        const runtime::Ref<GeomPolyList> pieces = polygon->convexDecomposition(true);
        const auto pieceIt = pieces->iterator();
        while (pieceIt->hasNext()) {
            const runtime::Ref<GeomPoly> piece = pieceIt->next();
            {
                const KeptBy keeping(kept_);
                addPiece(*body, *piece);
            }
            piece->dispose();
        }
        pieces->clear();
        polygon->dispose();
    }
    polygons->clear();
    const KeptBy keeping(kept_);
    body->set_space(finch::addons::kite::FinKiteSpace::space.get());
    body->setShapeFilters(filter.get());
}

void Terrain::addPiece(kite::phys::Body& body, GeomPoly& piece) {
    if (piece.isConvex()) {
        (void)body.get_shapes()->add(runtime::make<kite::shape::Polygon>(&piece).get());
        return;
    }
    // A trace for whoever tunes the decomposition, shown only at the debug level and above.
    wren::utils::Log::debug(runtime::Value("FOUND CONCAVE!!!"), wren::utils::PosInfos("play.Terrain", "invalidate"));
    const runtime::Ref<GeomPolyList> triangles = piece.triangularDecomposition();
    const auto it = triangles->iterator();
    while (it->hasNext()) {
        const runtime::Ref<GeomPoly> triangle = it->next();
        (void)body.get_shapes()->add(runtime::make<kite::shape::Polygon>(triangle.get()).get());
        triangle->dispose();
    }
    triangles->clear();
}

void Terrain::destroy() {
    if (sprite) sprite->destroy();
    sprite = nullptr;
}

}  // namespace play

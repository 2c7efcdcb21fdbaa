#include "finch/tile/FinTileblock.h"

#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::tile {

FinTileblock::FinTileblock(int32_t nx, int32_t ny, int32_t blockWidth, int32_t blockHeight) : FinSprite(nx, ny) {
    makeGraphic(blockWidth, blockHeight, 0, true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

FinTileblock::~FinTileblock() = default;

void FinTileblock::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    FinSprite::followedLinks_(way, links);
    if (way == runtime::LinkWay::Down) links.add(tileSprite);
}

void FinTileblock::destroy() {
    tileSprite = util::FinDestroyUtil::destroy(tileSprite);
    FinSprite::destroy();
}

}  // namespace finch::tile

RUNTIME_REGISTER_CLASS(finch::tile::FinTileblock, "finch.tile.FinTileblock", finch::FinSprite) {
    using finch::tile::FinTileblock;
    using runtime::Args;
    c.field("tileSprite", &FinTileblock::tileSprite);
    c.method("destroy", &FinTileblock::destroy);
    c.constructor([](Args a) {
        return runtime::make<FinTileblock>(runtime::argOr(a, 0, 0), runtime::argOr(a, 1, 0), runtime::argOr(a, 2, 0),
                                           runtime::argOr(a, 3, 0));
    });
}

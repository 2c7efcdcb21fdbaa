// A block of level geometry: a transparent sprite of its own size that never moves and is not
// updated, optionally carrying a sprite it owns.
#pragma once

#include <cstdint>

#include "finch/FinSprite.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch::tile {

class FinTileblock : public FinSprite {
    RUNTIME_CLASS(FinTileblock);

    // Every block gets a bitmap of its own, even beside a block of the same size.
    FinTileblock(int32_t x, int32_t y, int32_t width, int32_t height);
    ~FinTileblock() override;

    void destroy() override;
    // The sprite a destroy destroys with the block.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    runtime::Ref<FinSprite> tileSprite;
};

}  // namespace finch::tile

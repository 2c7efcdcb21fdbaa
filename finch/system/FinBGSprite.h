// The background a sub-state lays over its parent in tile mode: one white pixel of its own,
// stretched over the view of every camera it draws to, coloured and faded through the sprite's
// colour and alpha.
#pragma once

#include "finch/FinSprite.h"
#include "runtime/ClassDecl.h"

namespace finch::system {

class FinBGSprite : public FinSprite {
    RUNTIME_CLASS(FinBGSprite);

    FinBGSprite();
    ~FinBGSprite() override;

    void draw() override;
};

}  // namespace finch::system

// A 1 x 1 white sprite that, drawn, is stretched over the view of every camera it draws to: the
// background colour layer of a sub-state in tile render mode, coloured by its own colour and alpha.
#pragma once

#include "finch/FinSprite.h"
#include "runtime/ClassDecl.h"

namespace finch::system {

class FinBGSprite : public FinSprite {
    RUNTIME_CLASS(FinBGSprite);

    FinBGSprite();

    void draw() override;
};

}  // namespace finch::system

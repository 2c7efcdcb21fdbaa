// Keeps the logical aspect ratio: the picture fits inside the window with bars on two sides, or
// with `fillScreen` covers the window and the overflow is cropped.
#pragma once

#include "finch/system/scaleModes/BaseScaleMode.h"
#include "runtime/ClassDecl.h"

namespace finch::system::scaleModes {

class RatioScaleMode : public BaseScaleMode {
    RUNTIME_CLASS(RatioScaleMode);

    explicit RatioScaleMode(bool fillScreen = false);

    void updateGameSize(int32_t width, int32_t height) override;

    bool fillScreen = false;
};

}  // namespace finch::system::scaleModes

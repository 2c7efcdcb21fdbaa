// Fits the game's fixed logical picture into a window of any size: the size it is drawn at
// (`gameSize`), the stretch per axis (`scale`) and where the game object sits in the window
// (`offset`). This base stretches the picture over the whole window; subclasses size it otherwise
// through `updateGameSize`.
#pragma once

#include <cstdint>

#include "finch/math/FinPoint.h"
#include "finch/util/FinHorizontalAlign.h"
#include "finch/util/FinVerticalAlign.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::system::scaleModes {

class BaseScaleMode : public runtime::Object {
    RUNTIME_CLASS(BaseScaleMode);

    BaseScaleMode();

    // Recomputes everything for a window of `width` × `height` and moves the game object.
    void onMeasure(int32_t width, int32_t height);
    virtual void updateGameSize(int32_t width, int32_t height);
    void updateDeviceSize(int32_t width, int32_t height);
    void updateScaleOffset();
    // Centring rounds up: an odd leftover puts the extra pixel before the picture.
    void updateOffsetX();
    void updateOffsetY();
    // Nothing before the game object exists.
    void updateGamePosition();

    // Taken from the point pool once and kept; only their coordinates change, unless a caller by
    // name puts other points in their place.
    runtime::Ref<math::FinBasePoint> deviceSize;
    runtime::Ref<math::FinBasePoint> gameSize;
    runtime::Ref<math::FinBasePoint> scale;
    runtime::Ref<math::FinBasePoint> offset;
    util::FinHorizontalAlign horizontalAlign = util::FinHorizontalAlign::CENTER;
    util::FinVerticalAlign verticalAlign = util::FinVerticalAlign::CENTER;
};

}  // namespace finch::system::scaleModes

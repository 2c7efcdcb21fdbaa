#include "finch/system/FinBGSprite.h"

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/math/FinMatrix.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassInfo.h"

namespace finch::system {

FinBGSprite::FinBGSprite() : FinSprite(0, 0) {
    makeGraphic(1, 1, 0xFFFFFFFFu, true, FinG::bitmap->getUniqueKey("bg_graphic_"));
    scrollFactor->set(0, 0);
}

FinBGSprite::~FinBGSprite() = default;

void FinBGSprite::draw() {
    const runtime::Ref<CameraList> cameras = getCamerasLegacy();
    if (!cameras || !_matrix) return;
    for (size_t i = 0; i < cameras->items.size(); ++i) {
        const runtime::Ref<FinCamera> camera = cameras->items[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        _matrix->identity();
        _matrix->scale(camera->width - 2 * camera->viewMarginX, camera->height - 2 * camera->viewMarginY);
        _matrix->translate(camera->viewMarginX, camera->viewMarginY);
        camera->drawPixels(_frame.get(), framePixels.get(), *_matrix, colorTransform.get());
    }
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::FinBGSprite, "finch.system.FinBGSprite", finch::FinSprite) {
    using finch::system::FinBGSprite;
    c.method("draw", &FinBGSprite::draw);
    c.constructor([](runtime::Args) { return runtime::make<FinBGSprite>(); });
}

#include "finch/system/FinBGSprite.h"

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/math/FinMatrix.h"
#include "finch/math/FinPoint.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::system::FinBGSprite, "finch.system.FinBGSprite", finch::FinSprite) {
    using finch::system::FinBGSprite;
    c.constructor([](runtime::Args) { return runtime::make<FinBGSprite>(); });
    c.method("draw", 0, [](FinBGSprite& s, runtime::Args) {
        s.draw();
        return runtime::Value();
    });
}

namespace finch::system {

FinBGSprite::FinBGSprite() : FinSprite(0, 0) {
    makeGraphic(1, 1, 0xFFFFFFFF, true, FinG::bitmap->getUniqueKey(std::string("bg_graphic_")));
    scrollFactor->set(0, 0);
}

void FinBGSprite::draw() {
    const runtime::Ref<CameraList> cameras = getCamerasLegacy();
    if (!cameras || !_frame) return;
    for (size_t i = 0; i < cameras->items.size(); ++i) {
        const runtime::Ref<FinCamera> camera = cameras->items[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        // The white pixel stretched over exactly the camera's view.
        _matrix->identity();
        _matrix->scale(camera->width - 2 * camera->viewMarginX, camera->height - 2 * camera->viewMarginY);
        _matrix->translate(camera->viewMarginX, camera->viewMarginY);
        camera->drawPixels(_frame.get(), framePixels.get(), *_matrix, colorTransform.get());
    }
}

}  // namespace finch::system

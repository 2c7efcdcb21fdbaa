// The display object that shows one bitmap data at its local origin, one pixel per local unit.
// Its bounds, hit tests and size setters follow the bitmap data's size; its per-frame hook asks
// for a render when the bitmap data's image version has moved past what the renderers last drew,
// or when the bitmap data was disposed since they drew its pixels.
// The bitmap data is shared, not owned: several bitmaps may show it, and disposing is the caller's.
#pragma once

#include <cstdint>
#include <optional>

#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObject.h"

namespace heron::display {

class Bitmap : public DisplayObject {
    RUNTIME_CLASS(Bitmap);

    // Pixel snapping 0 always, 1 automatic (null becomes 1), 2 never.
    explicit Bitmap(runtime::Ref<BitmapData> bitmapData = nullptr, std::optional<int32_t> pixelSnapping = std::nullopt,
                    bool smoothing = false);

    [[nodiscard]] BitmapData* get_bitmapData() const { return __bitmapData.get(); }
    // Resets smoothing and asks for a render, whatever the value.
    BitmapData* set_bitmapData(runtime::Ref<BitmapData> value);

    void __enterFrame(int32_t deltaTime) override;
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                   DisplayObject* hitObject) override;
    bool __hitTestMask(double x, double y) override;
    double set_height(double value) override;
    double set_width(double value) override;

    // What the renderers last drew differs from what the bitmap data holds now: newer pixels, or
    // none at all since a dispose.
    [[nodiscard]] bool pixelsChanged_() const;
    // The renderers drew the bitmap data as it is now.
    void pixelsDrawn_();

    int32_t pixelSnapping = 1;
    bool smoothing = false;
    runtime::Ref<BitmapData> __bitmapData;
    int32_t __imageVersion = 0;

private:
    // The last drawing showed pixels of the bitmap data (it was valid then).
    bool drewPixels_ = false;
    void renderDirty();
    // (x, y) in stage coordinates lies on the bitmap (left and top edges outside).
    bool onBitmap(double x, double y, double& localX, double& localY);
};

}  // namespace heron::display

// Base of the display renderers. It walks a drawable and its children in display order and asks
// the concrete renderer to draw each bitmap, each vector recording (rasterised once per change
// into the recording's own bitmap data) and each tile, under the object's mask, scroll rectangle,
// blend mode, alpha and colour transform. Render events go out from here for objects that listen.
// The stage sets the world transform, pixel ratio and smoothing before a frame; `BitmapData::draw`
// sets the world values that cancel the source's own placement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "heron/display/IBitmapDrawable.h"
#include "heron/display/_internal/RendererFactory.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {

class Bitmap;
class BitmapData;
class CairoRenderer;
class DisplayObject;
class Graphics;
class Stage;
class Tilemap;

}  // namespace heron::display

namespace heron::text {
class TextField;
}

namespace heron::display {

class DisplayObjectRenderer : public runtime::Object, public _internal::StageRendererSide {
public:
    DisplayObjectRenderer();
    ~DisplayObjectRenderer() override;

    void __clear() override {}
    // Renders the drawable with its children into the renderer's target.
    void __render(IBitmapDrawable* object) override;
    void __resize(int32_t width, int32_t height) override { setTargetSize_(width, height); }

    [[nodiscard]] double __getAlpha(double value) const { return value * __worldAlpha; }
    // Fills and dispatches the object's render event when it is renderable and listens for it.
    void __renderEvent(DisplayObject& object);
    // Rasterises a vector recording into its own bitmap data when it changed; false when there is
    // nothing to show.
    bool updateGraphicsBitmap_(Graphics& graphics);
    // Brings the object's cache bitmap (cache-as-bitmap and filters) up to date: creates, redraws
    // or drops `__cacheBitmap`. True when it changed.
    bool __updateCacheBitmap(DisplayObject& object, bool force);

    virtual void __pushMaskObject(DisplayObject& object, bool handleScrollRect = true) = 0;
    virtual void __popMaskObject(DisplayObject& object, bool handleScrollRect = true) = 0;
    virtual void __pushMaskRect(const geom::Rectangle& rect, const geom::Matrix& transform) = 0;
    virtual void __popMaskRect() = 0;
    virtual void __setBlendMode(std::optional<int32_t> blendMode) = 0;

    // From the stage's side: __allowSmoothing, __cleared, __pixelRatio, __stage, __type and
    // __worldTransform (never null here).
    runtime::Nullable<int32_t> __blendMode;
    runtime::Nullable<int32_t> __overrideBlendMode;
    bool __roundPixels = false;
    double __worldAlpha = 1;
    runtime::Ref<geom::ColorTransform> __worldColorTransform = runtime::make<geom::ColorTransform>();

protected:
    void __renderDrawable(IBitmapDrawable* object);
    // What each renderer draws: a bitmap's pixels under `transform` (the object's render transform;
    // the renderer's world transform is still to be applied).
    virtual void drawBitmapData_(BitmapData& bitmapData, const geom::Matrix& transform, double alpha,
                                  const geom::ColorTransform& colorTransform, std::optional<int32_t> blendMode,
                                  bool smoothing, int32_t pixelSnapping,
                                  const geom::Rectangle* sourceRect = nullptr) = 0;
    // The object's own drawing before its children: its vector graphics here; the software
    // renderer also fills its opaque background, which an object may have without graphics.
    virtual void renderDisplayObject_(DisplayObject& object);
    virtual void renderGraphics_(DisplayObject& object, Graphics& graphics);
    virtual void renderTilemap_(Tilemap& tilemap);
    void renderTextField_(text::TextField& field);
    // The object's world colour transform combined with the renderer's.
    const geom::ColorTransform& colorTransformOf_(const geom::ColorTransform& objectColorTransform);

private:
    runtime::Ref<CairoRenderer> graphicsRasteriser_;
    // Draws the object's cache bitmap in its place; false when the object is to be drawn live.
    bool drawFromCache_(DisplayObject& object);
    void dropCacheBitmap_(DisplayObject& object);
    // Rasterise the object into its cache bitmap data, `left`/`top` being where the data's
    // origin lands in render space, then run its filters.
    void renderCacheSoftware_(DisplayObject& object, double left, double top, int32_t width, int32_t height);
    void renderCacheHardware_(DisplayObject& object, double left, double top, int32_t width, int32_t height);

    runtime::Ref<geom::ColorTransform> tempColorTransform_ = runtime::make<geom::ColorTransform>();
    // The child lists the walk holds, one per depth below the drawable being rendered.
    std::deque<std::vector<runtime::Ref<DisplayObject>>> heldChildren_;
    size_t walkDepth_ = 0;
};

}  // namespace heron::display

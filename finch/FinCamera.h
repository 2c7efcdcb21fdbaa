// The framework's view onto the game world. Every sprite draws itself into each camera it belongs
// to: in tile mode the camera batches the frames into quad draw items and renders them into its
// `canvas`; in blit mode it copies pixels into its `buffer`. The camera owns the display objects
// that put the picture on the stage (rooted at `heronSprite`, which the camera front end adds to
// the game), the scroll that maps the world to the view, a zoom, a background colour and tint,
// and its shake, flash and fade effects. It follows a `target` once one is set.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/CameraList.h"
#include "finch/FinBasic.h"
#include "finch/FinCameraFollowStyle.h"
#include "finch/math/FinMatrix.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "finch/util/FinColor.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace heron::display {
class Bitmap;
class BitmapData;
class Graphics;
class Sprite;
}  // namespace heron::display
namespace heron::filters {
class BitmapFilter;
}
namespace heron::geom {
class ColorTransform;
class Point;
class Rectangle;
}  // namespace heron::geom

namespace finch {

class FinObject;
class FinSprite;

namespace graphics {
class FinGraphic;
namespace frames {
class FinFrame;
}
namespace tile {
class FinDrawBaseItem;
class FinDrawQuadsItem;
class FinDrawTrianglesItem;
class FinGraphicsShader;
}  // namespace tile
}  // namespace graphics

class FinCamera : public FinBasic {
    RUNTIME_CLASS(FinCamera);

    using Callback = runtime::Function<void()>;
    using Filters = std::optional<std::vector<runtime::Ref<heron::filters::BitmapFilter>>>;

    // A width or height of 0 or less is the game size at this zoom; a zoom of 0 is `defaultZoom`.
    explicit FinCamera(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);
    ~FinCamera() override;

    // ---- construction, viewport and display objects
    void setScale(double x, double y);
    double set_zoom(double value);
    double set_x(double value);
    double set_y(double value);
    // A value of 0 or less, or the current size, is ignored; the value given is returned.
    int32_t set_width(int32_t value);
    int32_t set_height(int32_t value);
    util::FinColor set_color(util::FinColor value);
    bool set_visible(bool value) override;
    // A camera cannot be given a camera list: always throws.
    runtime::Ref<CameraList> set_cameras(const runtime::Ref<CameraList>& value) override;
    void onResize();
    // Blit mode: a new buffer after a change of size, and the blit matrix for the current zoom.
    void checkResize();
    void updateHeronOffset();
    void updateHeronSpritePosition();
    void updateScrollRect();
    void updateInternalSpritePositions();
    void destroy() override;

    // ---- drawing
    // Tile mode needs the frame, blit mode the pixels; the matrix places the frame in the view.
    void drawPixels(graphics::frames::FinFrame* frame, heron::display::BitmapData* pixels, const math::FinMatrix& matrix,
                    const heron::geom::ColorTransform* transform = nullptr, std::optional<int32_t> blend = std::nullopt,
                    bool smoothing = false, graphics::tile::FinGraphicsShader* shader = nullptr);
    // An untransformed frame with its top-left corner at `destPoint`. Blit mode uses the pixels
    // when given, else the frame.
    void copyPixels(graphics::frames::FinFrame* frame, heron::display::BitmapData* pixels,
                    const heron::geom::Rectangle* sourceRect, const heron::geom::Point& destPoint,
                    const heron::geom::ColorTransform* transform = nullptr, std::optional<int32_t> blend = std::nullopt,
                    bool smoothing = false, graphics::tile::FinGraphicsShader* shader = nullptr);
    // The quad item to add the caller's quad to: the latest item when it has the same state,
    // else a new one (from the pool when it has one) at the end of the draw stack.
    runtime::Ref<graphics::tile::FinDrawQuadsItem> startQuadBatch(graphics::FinGraphic* graphic, bool colored,
                                                                   bool hasColorOffsets = false,
                                                                   std::optional<int32_t> blend = std::nullopt,
                                                                   bool smoothing = false,
                                                                   graphics::tile::FinGraphicsShader* shader = nullptr);
    // Tile mode: the frame's draw items into the canvas graphics, in the order they were started.
    void render();
    // Tile mode: the frame's draw items back to the pools.
    void clearDrawStack();
    // Blit mode blends `color` over the buffer (or replaces it without `blendAlpha`); tile mode
    // paints the visible area, one world pixel larger on every side, at `fxAlpha` into `graphics`
    // or the canvas.
    void fill(util::FinColor color, bool blendAlpha = true, double fxAlpha = 1.0,
              heron::display::Graphics* graphics = nullptr);

    // ---- update, follow and scroll
    void update(double elapsed) override;
    void updateFollow();
    void updateLerp(double elapsed);
    void updateScroll();
    // Clamps the point in place so that the visible area stays inside the scroll bounds.
    math::FinPoint* bindScrollPos(math::FinPoint& point);

    // ---- effects
    // Axes: 1 horizontal, 16 vertical, 17 both. Without `force`, a running shake is kept.
    void shake(double intensity = 0.05, double duration = 0.5, const Callback& onComplete = nullptr, bool force = true,
               int32_t axes = 17);
    void updateShake(double elapsed);
    void updateFade(double elapsed);
    void completeFade();
    // The flash, then the fade over it.
    void drawFX();

    // The `canvas` graphics (tile mode); null in blit mode.
    [[nodiscard]] heron::display::Graphics* canvasGraphics_() const;

    static inline double defaultZoom = 1.0;
    // The cameras an object without a camera list of its own draws to; published by the front end.
    static inline runtime::Ref<CameraList> _defaultCameras;
    // Spare draw items shared by all cameras, chained through `nextTyped`.
    static runtime::Ref<graphics::tile::FinDrawQuadsItem> _storageTilesHead;
    static runtime::Ref<graphics::tile::FinDrawTrianglesItem> _storageTrianglesHead;

    double x = 0;
    double y = 0;
    double scaleX = 0;
    double scaleY = 0;
    double totalScaleX = 0;
    double totalScaleY = 0;
    runtime::Nullable<FinCameraFollowStyle> style;
    runtime::Ref<FinObject> target;
    runtime::Ref<math::FinPoint> targetOffset;
    double followLerp = 1.0;
    runtime::Ref<math::FinRect> deadzone;
    runtime::Nullable<double> minScrollX;
    runtime::Nullable<double> maxScrollX;
    runtime::Nullable<double> minScrollY;
    runtime::Nullable<double> maxScrollY;
    runtime::Ref<math::FinPoint> scroll;
    runtime::Ref<heron::display::BitmapData> buffer;
    util::FinColor bgColor = 0;
    // The framework sprite that wraps `buffer` in blit mode.
    runtime::Ref<FinSprite> screen;
    bool useBgAlphaBlending = false;
    runtime::Ref<heron::display::Sprite> heronSprite;
    bool pixelPerfectRender = false;
    runtime::Nullable<bool> pixelPerfectShake;
    int32_t width = 0;
    int32_t height = 0;
    double zoom = 0;
    double viewMarginX = 0;
    double viewMarginY = 0;
    runtime::Ref<math::FinMatrix> _blitMatrix;
    bool _useBlitMatrix = false;
    util::FinColor color = util::color::WHITE;
    bool antialiasing = false;
    runtime::Ref<math::FinPoint> followLead;
    bool filtersEnabled = true;
    runtime::Ref<heron::geom::Rectangle> _heronRect;
    runtime::Ref<heron::geom::Point> _heronPoint;
    runtime::Ref<math::FinPoint> _heronOffset;
    util::FinColor _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    Callback _fxFlashComplete;
    double _fxFlashAlpha = 0;
    util::FinColor _fxFadeColor = 0;
    runtime::Ref<math::FinPoint> _lastTargetPosition;
    runtime::Ref<math::FinPoint> _scrollTarget;
    double _fxFadeDuration = 0;
    bool _fxFadeIn = false;
    Callback _fxFadeComplete;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    Callback _fxShakeComplete;
    int32_t _fxShakeAxes = 17;
    runtime::Ref<math::FinPoint> _point;
    Filters filters;
    double initialZoom = 1;
    runtime::Ref<heron::display::BitmapData> _fill;
    runtime::Ref<heron::display::Bitmap> _heronBitmap;
    runtime::Ref<heron::display::Sprite> _scrollRect;
    runtime::Ref<heron::display::Sprite> canvas;
    runtime::Ref<math::FinMatrix> _helperMatrix;
    runtime::Ref<heron::geom::Point> _helperPoint;
    runtime::Ref<graphics::tile::FinDrawBaseItem> _currentDrawItem;
    runtime::Ref<graphics::tile::FinDrawBaseItem> _headOfDrawStack;
    runtime::Ref<graphics::tile::FinDrawQuadsItem> _headTiles;
    runtime::Ref<graphics::tile::FinDrawTrianglesItem> _headTriangles;

private:
    // The game scale mode's stretch, (1, 1) while there is none.
    [[nodiscard]] static double gameScaleX_();
    [[nodiscard]] static double gameScaleY_();
    void dispatchResized_();
};

}  // namespace finch

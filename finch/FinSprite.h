// The framework's drawable object: a positioned object that shows one frame of a cached graphic,
// plays animations through its own controller, takes its hitbox from the frame size and carries
// what the cameras need to draw it (origin, offset, scale, flips, colour, alpha, blend mode, clip
// rectangle, shader). It keeps state for both render methods: in blit mode the cameras copy
// `framePixels`, its own flipped and tinted copy of the frame; in tile mode they queue quads
// straight from the graphic unless `useFramePixels` asks otherwise.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "finch/FinObject.h"
#include "finch/math/FinMatrix.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display {
class BitmapData;
}
namespace heron::geom {
class ColorTransform;
class Point;
class Rectangle;
}  // namespace heron::geom

namespace finch {

class FinCamera;

namespace animation {
class FinAnimationController;
}
namespace graphics {
class FinGraphic;
namespace frames {
class FinFrame;
class FinFramesCollection;
}  // namespace frames
namespace tile {
class FinGraphicsShader;
}
}  // namespace graphics

class FinSprite : public FinObject {
    RUNTIME_CLASS(FinSprite);

    using Key = std::optional<std::string>;

    // The embedded picture an empty sprite shows.
    static constexpr const char* PLACEHOLDER = "finch/images/logo/default.png";

    explicit FinSprite(double x = 0, double y = 0, const runtime::Value& graphic = runtime::Value());
    // For subclasses with setters or initVars of their own: they run construct_ and then
    // finishConstruction_ at the end of their constructor.
    explicit FinSprite(Deferred);
    ~FinSprite() override;

    // Frame sizes of 0 take the graphic's size (square frames of its height when animated);
    // sizes beyond the graphic are used as asked, with a warning.
    virtual FinSprite* loadGraphic(const runtime::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                                   int32_t frameHeight = 0, bool unique = false, const Key& key = std::nullopt);
    // A rotation count below 1 is taken as 1. The sheet is cached under
    // "<key>[:<frame>]:<rotations>:<padded>", so sprites asking alike share it.
    virtual FinSprite* loadRotatedGraphic(const runtime::Value& graphic, int32_t rotations = 16, int32_t frame = -1,
                                          bool smooth = false, bool padded = false, const Key& key = std::nullopt);
    virtual FinSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                                   const Key& key = std::nullopt);
    virtual void graphicLoaded() {}
    virtual void updateHitbox();
    virtual void resetHelpers();
    virtual void drawSimple(FinCamera& camera);
    virtual void drawComplex(FinCamera& camera);
    virtual void drawFrame(bool force = false);
    virtual void updateColorTransform();
    virtual bool pixelsOverlapPoint(math::FinPoint& point, int32_t threshold = 0xFF, FinCamera* camera = nullptr);
    virtual void calcFrame(bool alsoInTileMode = false);
    virtual bool isOnScreen(FinCamera* camera = nullptr);
    virtual runtime::Ref<math::FinRect> getScreenBounds(runtime::Ref<math::FinRect> result = nullptr,
                                                        FinCamera* camera = nullptr);
    [[nodiscard]] virtual heron::display::BitmapData* get_pixels();
    // Without a graphic to show for the bitmap the sprite stays as it was.
    virtual heron::display::BitmapData* set_pixels(const runtime::Ref<heron::display::BitmapData>& pixels);
    virtual graphics::frames::FinFrame* set_frame(const runtime::Ref<graphics::frames::FinFrame>& value);
    virtual double set_alpha(double value);
    virtual uint32_t set_color(uint32_t value);
    virtual std::optional<int32_t> set_blend(std::optional<int32_t> value);
    virtual graphics::FinGraphic* set_graphic(const runtime::Ref<graphics::FinGraphic>& value);
    virtual math::FinRect* set_clipRect(const runtime::Ref<math::FinRect>& rect);
    virtual graphics::frames::FinFramesCollection* set_frames(const runtime::Ref<graphics::frames::FinFramesCollection>& collection);

    // What the sprite's construction does after the position, size and initVars.
    void finishConstruction_(const runtime::Value& graphic);
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    void initVars() override;
    double set_angle(double value) override;

    void centerOffsets(bool movePosition = false);
    void checkEmptyFrame();
    // Null outside the frame.
    [[nodiscard]] std::optional<uint32_t> getPixelAt(math::FinPoint& point, FinCamera* camera = nullptr);
    [[nodiscard]] bool isSimpleRender(FinCamera* camera = nullptr);
    [[nodiscard]] bool isSimpleRenderBlit(FinCamera* camera = nullptr);
    bool set_useFramePixels(bool value);
    runtime::Ref<math::FinPoint> transformScreenToPixels(math::FinPoint& screen, FinCamera* camera = nullptr,
                                                         runtime::Ref<math::FinPoint> result = nullptr);
    runtime::Ref<math::FinPoint> transformWorldToPixels(math::FinPoint& point, FinCamera* camera = nullptr,
                                                        runtime::Ref<math::FinPoint> result = nullptr);
    heron::display::BitmapData* updateFramePixels();
    void updateAnimation(double elapsed);
    [[nodiscard]] int32_t get_numFrames() const;

    // The flips the frame is drawn with: the sprite's against the stored frame's, each inverted
    // again by the playing animation's own.
    [[nodiscard]] bool checkFlipX() const;
    [[nodiscard]] bool checkFlipY() const;

    // Where a frame's top left lands on `camera` for a straight copy, in `_point` and
    // `_heronPoint`; `shiftX`/`shiftY` move the picture further left and up (a text's border).
    void placeForCopy_(FinCamera& camera, double shiftX = 0, double shiftY = 0);
    // `_matrix` for drawing `frame` transformed on `camera`, shifted as above.
    void prepareDrawMatrix_(graphics::frames::FinFrame& frame, FinCamera& camera, double shiftX = 0, double shiftY = 0);

    static inline bool defaultAntialiasing = false;

    runtime::Ref<animation::FinAnimationController> animation;
    runtime::Ref<heron::display::BitmapData> framePixels;
    bool useFramePixels = true;
    bool antialiasing = false;
    bool dirty = true;
    runtime::Ref<graphics::frames::FinFrame> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    runtime::Ref<graphics::frames::FinFramesCollection> frames;
    runtime::Ref<graphics::FinGraphic> graphic;
    double bakedRotationAngle = 0;
    double alpha = 1;
    bool flipX = false;
    bool flipY = false;
    runtime::Ref<math::FinPoint> origin;
    runtime::Ref<math::FinPoint> offset;
    runtime::Ref<math::FinPoint> scale;
    runtime::Nullable<int32_t> blend;
    uint32_t color = 0xFFFFFF;
    runtime::Ref<heron::geom::ColorTransform> colorTransform;
    bool useColorTransform = false;
    runtime::Ref<math::FinRect> clipRect;
    runtime::Ref<graphics::tile::FinGraphicsShader> shader;
    runtime::Ref<graphics::frames::FinFrame> _frame;
    runtime::Ref<graphics::FinGraphic> _frameGraphic;
    runtime::Ref<heron::geom::Point> _heronPoint;
    runtime::Ref<heron::geom::Rectangle> _heronRect;
    runtime::Ref<heron::geom::Rectangle> _heronRect2;
    runtime::Ref<heron::geom::Point> _heronPointZero;
    runtime::Ref<math::FinMatrix> _matrix;
    runtime::Ref<math::FinPoint> _halfSize;
    runtime::Ref<math::FinPoint> _scaledOrigin;
    double _sinAngle = 0;
    double _cosAngle = 1;
    bool _angleChanged = true;

private:
    // The wrapped turn the screen bounds were last turned by, with its cosine and sine: a sprite
    // whose angle stays put does not compute them again on every draw.
    double _boundsTurn = std::numeric_limits<double>::quiet_NaN();
    double _boundsCos = 1;
    double _boundsSin = 0;
};

}  // namespace finch

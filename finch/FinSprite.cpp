#include "finch/FinSprite.h"

#include <cmath>
#include <numbers>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/animation/FinAnimation.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinFramesCollection.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/graphics/frames/FinTileFrames.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "finch/system/debug/log/LogStyle.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/LogFrontEnd.h"
#include "finch/util/FinBitmapDataUtil.h"
#include "finch/util/FinColorTransformUtil.h"
#include "finch/util/FinDestroyUtil.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/ImageLimit.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "runtime/ValueConversions.h"

namespace finch {

using graphics::FinGraphic;
using graphics::frames::FinFrame;
using graphics::frames::FinFramesCollection;
using graphics::frames::FinTileFrames;
using heron::display::BitmapData;
using math::FinPoint;
using math::FinRect;
using runtime::Ref;
using util::FinDestroyUtil;

namespace {

FinFramesCollection* imageFrameOf(FinGraphic& graph) { return graph.get_imageFrame(); }

void floorRect(FinRect& r) {
    r.set(std::floor(r.x), std::floor(r.y), std::floor(r.width), std::floor(r.height));
}

}  // namespace

FinSprite::FinSprite(double nx, double ny, const runtime::Value& graphicAsset) : FinSprite(Deferred{}) {
    construct_(nx, ny, 0, 0);
    finishConstruction_(graphicAsset);
}

FinSprite::FinSprite(Deferred) : FinObject(Deferred{}), antialiasing(defaultAntialiasing) {}

void FinSprite::finishConstruction_(const runtime::Value& graphicAsset) {
    set_useFramePixels(FinG::renderBlit);
    if (!graphicAsset.isNull()) loadGraphic(graphicAsset);
}

FinSprite::~FinSprite() = default;

void FinSprite::initVars() {
    FinObject::initVars();
    animation = runtime::make<animation::FinAnimationController>(this);
    _heronPoint = runtime::make<heron::geom::Point>(0, 0);
    _heronRect = runtime::make<heron::geom::Rectangle>(0, 0, 0, 0);
    _heronRect2 = runtime::make<heron::geom::Rectangle>(0, 0, 0, 0);
    _heronPointZero = runtime::make<heron::geom::Point>(0, 0);
    offset = FinPoint::fromPool(0, 0);
    origin = FinPoint::fromPool(0, 0);
    scale = FinPoint::fromPool(1, 1);
    _halfSize = FinPoint::fromPool(0, 0);
    _matrix = runtime::make<math::FinMatrix>();
    colorTransform = runtime::make<heron::geom::ColorTransform>();
    _scaledOrigin = FinPoint::fromPool(0, 0);
}

void FinSprite::destroy() {
    FinObject::destroy();
    animation = FinDestroyUtil::destroy(animation);
    offset = FinDestroyUtil::put(offset);
    origin = FinDestroyUtil::put(origin);
    scale = FinDestroyUtil::put(scale);
    _halfSize = FinDestroyUtil::put(_halfSize);
    _scaledOrigin = FinDestroyUtil::put(_scaledOrigin);
    framePixels = FinDestroyUtil::dispose(framePixels);
    _heronPoint = nullptr;
    _heronRect = nullptr;
    _heronRect2 = nullptr;
    _heronPointZero = nullptr;
    _matrix = nullptr;
    colorTransform = nullptr;
    set_blend(std::nullopt);
    set_frames(nullptr);
    set_graphic(nullptr);
    _frame = FinDestroyUtil::destroy(_frame);
    _frameGraphic = FinDestroyUtil::destroy(_frameGraphic);
    shader = nullptr;
}

FinSprite* FinSprite::loadGraphic(const runtime::Value& graphicAsset, bool animated, int32_t nframeWidth,
                                  int32_t nframeHeight, bool unique, const Key& key) {
    Ref<FinGraphic> graph = FinG::bitmap->add(graphicAsset, unique, key);
    if (!graph) return this;
    const wren::utils::PosInfos at("finch.FinSprite", "loadGraphic");
    if (nframeWidth == 0) {
        nframeWidth = animated ? graph->height : graph->width;
        if (nframeWidth > graph->width) nframeWidth = graph->width;
    } else if (nframeWidth > graph->width) {
        FinG::warn_("frameWidth:" + std::to_string(nframeWidth) + " is larger than the graphic's width:" +
                        std::to_string(graph->width),
                    at);
    }
    if (nframeHeight == 0) {
        nframeHeight = animated ? nframeWidth : graph->height;
        if (nframeHeight > graph->height) nframeHeight = graph->height;
    } else if (nframeHeight > graph->height) {
        FinG::warn_("frameHeight:" + std::to_string(nframeHeight) + " is larger than the graphic's height:" +
                        std::to_string(graph->height),
                    at);
    }
    if (animated) {
        set_frames(FinTileFrames::fromGraphic(graph, FinPoint::fromPool(nframeWidth, nframeHeight)));
    } else {
        set_frames(Ref<FinFramesCollection>(imageFrameOf(*graph)));
    }
    return this;
}

FinSprite* FinSprite::loadRotatedGraphic(const runtime::Value& graphicAsset, int32_t rotations, int32_t nframe,
                                         bool smooth, bool padded, const Key& key) {
    // Each copy is 360 / rotations degrees on from the last: no count means one copy.
    if (rotations < 1) rotations = 1;
    Ref<FinGraphic> brushGraphic = FinG::bitmap->add(graphicAsset, false, key);
    if (!brushGraphic) return this;
    Ref<BitmapData> brush = brushGraphic->bitmap;
    std::string cacheKey = brushGraphic->key.value_or("null");
    if (nframe >= 0) {
        const int32_t brushSize = brush->height;
        // Wide: a bitmap's sizes are fields any caller by name can write (the lowest over -1).
        const int64_t framesNum = brushSize != 0 ? int64_t{brush->width} / brushSize : 0;
        if (framesNum <= nframe && framesNum != 0) nframe = static_cast<int32_t>(nframe % framesNum);
        cacheKey += ":" + std::to_string(nframe);
        auto full = runtime::make<BitmapData>(brushSize, brushSize, true, 0u);
        _heronRect->setTo(static_cast<double>(nframe) * brushSize, 0, brushSize, brushSize);
        full->copyPixels(brush.get(), *_heronRect, *_heronPointZero, nullptr, nullptr, false);
        brush = full;
    }
    // A sheet of that many turns larger than a bitmap can be turns in coarser steps; a brush too
    // large to turn at all keeps the graphic the sprite had.
    rotations = util::FinBitmapDataUtil::fittingRotations(*brush, rotations, padded);
    if (rotations == 0) return this;
    cacheKey += ":" + std::to_string(rotations) + ":" + (padded ? "true" : "false");
    Ref<FinGraphic> tempGraphic(FinG::bitmap->get(cacheKey));
    if (!tempGraphic) {
        Ref<BitmapData> sheet = util::FinBitmapDataUtil::generateRotations(*brush, rotations, smooth, padded);
        tempGraphic = FinGraphic::fromBitmapData(sheet, false, cacheKey, true);
    }
    int32_t max = std::max(brush->height, brush->width);
    if (padded) max = runtime::native::image_limit::coordinate(max * 1.5);
    set_frames(FinTileFrames::fromGraphic(tempGraphic, FinPoint::fromPool(max, max)));
    if (padded) {
        set_width(brush->width);
        set_height(brush->height);
        centerOffsets();
    }
    bakedRotationAngle = 360.0 / rotations;
    animation->createPrerotated();
    return this;
}

FinSprite* FinSprite::makeGraphic(int32_t nwidth, int32_t nheight, uint32_t ncolor, bool unique, const Key& key) {
    Ref<FinGraphic> graph = FinG::bitmap->create(nwidth, nheight, ncolor, unique, key);
    if (graph) set_frames(Ref<FinFramesCollection>(imageFrameOf(*graph)));
    return this;
}

heron::display::BitmapData* FinSprite::get_pixels() { return graphic ? graphic->bitmap.get() : nullptr; }

heron::display::BitmapData* FinSprite::set_pixels(const Ref<BitmapData>& pixels) {
    Key key = FinG::bitmap->findKeyForBitmap(pixels.get());
    Ref<FinGraphic> next;
    if (!key) {
        key = FinG::bitmap->getUniqueKey();
        next = FinG::bitmap->add(runtime::Value(pixels), false, key);
    } else {
        next = FinG::bitmap->get(*key);
    }
    // Nothing to show (no bitmap, or one the cache would not take): keep what is shown.
    if (!next) return pixels.get();
    set_graphic(next);
    set_frames(Ref<FinFramesCollection>(imageFrameOf(*graphic)));
    return pixels.get();
}

FinGraphic* FinSprite::set_graphic(const Ref<FinGraphic>& value) {
    if (value.get() != graphic.get()) {
        if (value) value->incrementUseCount();
        // Kept until the field is set: dropping the last use may take it out of the cache.
        Ref<FinGraphic> old = graphic;
        if (old) old->decrementUseCount();
        graphic = value;
    }
    return value.get();
}

FinFramesCollection* FinSprite::set_frames(const Ref<FinFramesCollection>& collection) {
    if (animation) animation->destroyAnimations();
    if (collection) {
        set_graphic(collection->parent);
        frames = collection;
        Ref<FinFrame> first;
        if (collection->frames && !collection->frames->empty()) first = collection->frames->front();
        set_frame(first);
        resetHelpers();
        bakedRotationAngle = 0;
        if (animation) animation->set_frameIndex(0);
        graphicLoaded();
    } else {
        frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
    }
    return collection.get();
}

FinFrame* FinSprite::set_frame(const Ref<FinFrame>& value) {
    frame = value;
    if (value) {
        // A frame's size is a point any caller by name can write.
        frameWidth = runtime::native::image_limit::coordinate(value->sourceSize->x);
        frameHeight = runtime::native::image_limit::coordinate(value->sourceSize->y);
        if (_halfSize) _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
        if (_heronRect) _heronRect->setTo(0, 0, frameWidth, frameHeight);
    } else if (frames && frames->frames && !frames->frames->empty()) {
        frame = frames->frames->front();
    } else {
        return nullptr;
    }
    dirty = true;
    if (FinG::renderTile) _frameGraphic = FinDestroyUtil::destroy(_frameGraphic);
    _frame = clipRect ? frame->clipTo(*clipRect, _frame) : frame->copyTo(_frame);
    return frame.get();
}

int32_t FinSprite::get_numFrames() const {
    return frames && frames->frames ? static_cast<int32_t>(frames->frames->size()) : 0;
}

void FinSprite::resetHelpers() {
    if (frame) {
        frameWidth = runtime::native::image_limit::coordinate(frame->sourceSize->x);
        frameHeight = runtime::native::image_limit::coordinate(frame->sourceSize->y);
    }
    _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
    _heronRect->setTo(0, 0, frameWidth, frameHeight);
    set_width(frameWidth);
    set_height(frameHeight);
    _heronRect2->x = 0;
    _heronRect2->y = 0;
    if (graphic) {
        _heronRect2->width = graphic->width;
        _heronRect2->height = graphic->height;
    }
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
    if (FinG::renderBlit) {
        dirty = true;
        updateFramePixels();
    }
}

void FinSprite::updateHitbox() {
    set_width(std::abs(scale->x) * frameWidth);
    set_height(std::abs(scale->y) * frameHeight);
    offset->set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

void FinSprite::centerOffsets(bool movePosition) {
    offset->set((frameWidth - width) * 0.5, (frameHeight - height) * 0.5);
    if (movePosition) {
        set_x(x + offset->x);
        set_y(y + offset->y);
    }
}

FinRect* FinSprite::set_clipRect(const Ref<FinRect>& rect) {
    if (rect) {
        rect->x = std::floor(rect->x + 0.5);
        rect->y = std::floor(rect->y + 0.5);
        rect->width = std::floor(rect->width + 0.5);
        rect->height = std::floor(rect->height + 0.5);
    }
    clipRect = rect;
    if (frames) {
        const int32_t index = animation->frameIndex;
        Ref<FinFrame> shown;
        if (frames->frames && index >= 0 && index < static_cast<int32_t>(frames->frames->size())) {
            shown = (*frames->frames)[static_cast<size_t>(index)];
        }
        set_frame(shown);
    }
    return rect.get();
}

double FinSprite::set_angle(double value) {
    const bool changed = angle != value;
    FinObject::set_angle(value);
    if (changed) {
        _angleChanged = true;
        animation->update(0);
    }
    return angle;
}

void FinSprite::update(double elapsed) {
    FinObject::update(elapsed);
    updateAnimation(elapsed);
}

void FinSprite::updateAnimation(double elapsed) { animation->update(elapsed); }

void FinSprite::checkEmptyFrame() {
    if (!_frame) {
        loadGraphic(runtime::Value(PLACEHOLDER));
    } else if (graphic && graphic->isDestroyed()) {
        const double oldWidth = width;
        const double oldHeight = height;
        FinG::log->advanced(runtime::Value("Cannot render a destroyed graphic, the placeholder image will be used instead"),
                            system::debug::log::LogStyle::ERROR.get(), true,
                            wren::utils::PosInfos("finch.FinSprite", "checkEmptyFrame"));
        loadGraphic(runtime::Value(PLACEHOLDER));
        set_width(oldWidth);
        set_height(oldHeight);
    }
}

bool FinSprite::checkFlipX() const {
    bool flip = _frame ? flipX != _frame->flipX : flipX;
    if (animation && animation->_curAnim) flip = flip != animation->_curAnim->flipX;
    return flip;
}

bool FinSprite::checkFlipY() const {
    bool flip = _frame ? flipY != _frame->flipY : flipY;
    if (animation && animation->_curAnim) flip = flip != animation->_curAnim->flipY;
    return flip;
}

double FinSprite::set_alpha(double value) {
    if (value == alpha) return value;
    alpha = value < 0 ? 0 : value;
    if (alpha > 1) alpha = 1;
    updateColorTransform();
    return alpha;
}

uint32_t FinSprite::set_color(uint32_t value) {
    if (value == color) return value;
    color = value;
    updateColorTransform();
    return color;
}

std::optional<int32_t> FinSprite::set_blend(std::optional<int32_t> value) { return blend = value; }

void FinSprite::updateColorTransform() {
    if (!colorTransform) return;
    useColorTransform = alpha != 1 || color != 0xFFFFFF;
    if (useColorTransform) {
        util::FinColorTransformUtil::setMultipliers(*colorTransform, ((color >> 16) & 0xFF) / 255.0,
                                                    ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, alpha);
    } else {
        util::FinColorTransformUtil::setMultipliers(*colorTransform, 1, 1, 1, 1);
    }
    dirty = true;
}

void FinSprite::calcFrame(bool alsoInTileMode) {
    checkEmptyFrame();
    if (FinG::renderTile && !alsoInTileMode) return;
    updateFramePixels();
}

void FinSprite::drawFrame(bool force) {
    if (FinG::renderBlit) {
        if (force || dirty) {
            dirty = true;
            calcFrame();
        }
    } else {
        dirty = true;
        calcFrame(true);
    }
}

BitmapData* FinSprite::updateFramePixels() {
    if (!_frame || !dirty) return framePixels.get();
    if (FinG::renderTile && _frameGraphic) {
        dirty = false;
        return framePixels.get();
    }
    const bool fx = checkFlipX();
    const bool fy = checkFlipY();
    if (!fx && !fy && _frame->type == FinFrame::REGULAR) {
        framePixels = _frame->paint(framePixels, _heronPointZero.get(), false, true);
    } else {
        // The frame mirrors by its own stored flip on top of what it is asked: ask for the rest only,
        // so that the picture ends mirrored exactly by the effective flip, as in tile mode.
        framePixels = _frame->paintRotatedAndFlipped(framePixels, _heronPointZero.get(), 0, fx != _frame->flipX,
                                                     fy != _frame->flipY, false, true);
    }
    if (useColorTransform) framePixels->colorTransform(*_heronRect, *colorTransform);
    if (FinG::renderTile && useFramePixels) {
        _frameGraphic = FinDestroyUtil::destroy(_frameGraphic);
        _frameGraphic = FinGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
        auto* image = _frameGraphic->get_imageFrame();
        _frame = (*image->frames)[0]->copyTo(_frame);
    }
    dirty = false;
    return framePixels.get();
}

bool FinSprite::set_useFramePixels(bool value) {
    if (FinG::renderBlit) {
        useFramePixels = true;
        return true;
    }
    if (value == useFramePixels) return value;
    useFramePixels = value;
    set_frame(frame);
    if (value) updateFramePixels();
    return value;
}
void FinSprite::draw() {
    checkEmptyFrame();
    if (alpha == 0 || !_frame || _frame->type == FinFrame::EMPTY) return;
    if (dirty) calcFrame(useFramePixels);
    Ref<CameraList> cameras = getCamerasLegacy();
    if (!cameras) return;
    // The list may change while it is walked: its length is read again for each camera.
    for (size_t i = 0; i < cameras->items.size(); ++i) {
        Ref<FinCamera> camera = cameras->items[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        if (!isOnScreen(camera.get())) continue;
        if (FinG::renderTile) {
            drawComplex(*camera);
        } else if (isSimpleRenderBlit(camera.get())) {
            drawSimple(*camera);
        } else {
            drawComplex(*camera);
        }
    }
}

bool FinSprite::isSimpleRender(FinCamera* camera) {
    if (FinG::renderTile) return false;
    return isSimpleRenderBlit(camera);
}

bool FinSprite::isSimpleRenderBlit(FinCamera* camera) {
    if (!(angle == 0 || bakedRotationAngle > 0)) return false;
    if (scale->x != 1 || scale->y != 1 || blend) return false;
    if (camera) return isPixelPerfectRender(camera);
    return pixelPerfectRender.value_or(false);
}

void FinSprite::placeForCopy_(FinCamera& camera, double shiftX, double shiftY) {
    getScreenPosition(_point, &camera);
    _point->set_x(_point->x - offset->x - shiftX);
    _point->set_y(_point->y - offset->y - shiftY);
    if (isPixelPerfectRender(&camera)) {
        _point->set_x(std::floor(_point->x));
        _point->set_y(std::floor(_point->y));
    }
    _heronPoint->setTo(_point->x, _point->y);
}

void FinSprite::prepareDrawMatrix_(graphics::frames::FinFrame& frame, FinCamera& camera, double shiftX, double shiftY) {
    // The effective flip already counts the frame's stored flip, which the frame applies again by
    // itself: without taking it out here, a frame stored mirrored would show as stored. Pixels the
    // sprite painted itself carry every flip already and are drawn as they are.
    const bool painted = FinG::renderTile && _frameGraphic && &frame == _frame.get();
    bool mirrorX = frame.flipX;
    bool mirrorY = frame.flipY;
    if (!painted) {
        // checkFlipX and checkFlipY, reading the stored frame and the animation once for both.
        bool flipsX = flipX;
        bool flipsY = flipY;
        if (_frame) {
            flipsX = flipsX != _frame->flipX;
            flipsY = flipsY != _frame->flipY;
        }
        if (animation && animation->_curAnim) {
            flipsX = flipsX != animation->_curAnim->flipX;
            flipsY = flipsY != animation->_curAnim->flipY;
        }
        mirrorX = flipsX != frame.flipX;
        mirrorY = flipsY != frame.flipY;
    }
    frame.prepareMatrix(*_matrix, 0, mirrorX, mirrorY);
    _matrix->translate(-origin->x, -origin->y);
    _matrix->scale(scale->x, scale->y);
    if (bakedRotationAngle <= 0) {
        if (_angleChanged) {
            const double radians = angle * std::numbers::pi / 180;
            _sinAngle = std::sin(radians);
            _cosAngle = std::cos(radians);
            _angleChanged = false;
        }
        if (angle != 0) _matrix->rotateCosSin(_cosAngle, _sinAngle);
    }
    getScreenPosition(_point, &camera);
    _point->set_x(_point->x - offset->x - shiftX);
    _point->set_y(_point->y - offset->y - shiftY);
    _point->set_x(_point->x + origin->x);
    _point->set_y(_point->y + origin->y);
    _matrix->translate(_point->x, _point->y);
    if (isPixelPerfectRender(&camera)) {
        _matrix->tx = std::floor(_matrix->tx);
        _matrix->ty = std::floor(_matrix->ty);
    }
}

void FinSprite::drawSimple(FinCamera& camera) {
    if (!_frame) runtime::throwNullReference();
    placeForCopy_(camera);
    camera.copyPixels(_frame.get(), framePixels.get(), _heronRect.get(), *_heronPoint, colorTransform.get(), blend,
                      antialiasing, nullptr);
}

void FinSprite::drawComplex(FinCamera& camera) {
    if (!_frame) runtime::throwNullReference();
    prepareDrawMatrix_(*_frame, camera);
    camera.drawPixels(_frame.get(), framePixels.get(), *_matrix, colorTransform.get(), blend, antialiasing,
                      shader.get());
}

bool FinSprite::isOnScreen(FinCamera* camera) {
    Ref<FinCamera> cam(camera);
    if (!cam) cam = getDefaultCamera();
    if (!cam) return false;
    Ref<FinRect> r = getScreenBounds(_rect, cam.get());
    const bool seen = r->x + r->width > cam->viewMarginX && r->x < cam->width - cam->viewMarginX &&
                      r->y + r->height > cam->viewMarginY && r->y < cam->height - cam->viewMarginY;
    r->releaseIfWeak();
    return seen;
}

Ref<FinRect> FinSprite::getScreenBounds(Ref<FinRect> result, FinCamera* camera) {
    if (!result) result = FinRect::fromPool(0, 0, 0, 0);
    Ref<FinCamera> defaultCamera;
    if (!camera) {
        defaultCamera = getDefaultCamera();
        camera = defaultCamera.get();
    }
    FinRect& r = *result;
    r.x = x;
    r.y = y;
    if (pixelPerfectPosition) floorRect(r);
    _scaledOrigin->set(origin->x * scale->x, origin->y * scale->y);
    const double scrollX = camera ? std::trunc(camera->scroll->x * scrollFactor->x) : 0.0;
    const double scrollY = camera ? std::trunc(camera->scroll->y * scrollFactor->y) : 0.0;
    r.x = (-scrollX - offset->x + origin->x - _scaledOrigin->x + r.x);
    r.y = (-scrollY - offset->y + origin->y - _scaledOrigin->y + r.y);
    if (camera && isPixelPerfectRender(camera)) floorRect(r);
    r.width = std::abs(scale->x) * frameWidth;
    r.height = std::abs(scale->y) * frameHeight;
    // The rectangle's own getRotatedBounds about the scaled origin, the cosine and sine kept for
    // as long as the angle is.
    const double turn = FinRect::wrapTurn(angle);
    if (turn != 0) {
        if (!(turn == _boundsTurn)) {
            FinRect::turnCosSin(turn, _boundsCos, _boundsSin);
            _boundsTurn = turn;
        }
        r.turnedBoundsInto(turn, _boundsCos, _boundsSin, _scaledOrigin->x, _scaledOrigin->y, r);
    }
    _scaledOrigin->releaseIfWeak();
    return result;
}

Ref<FinPoint> FinSprite::transformWorldToPixels(FinPoint& point, FinCamera* camera, Ref<FinPoint> result) {
    Ref<FinCamera> cam(camera);
    if (!cam) cam = getDefaultCamera();
    Ref<FinPoint> screen = FinPoint::weakFromPool(point.x - cam->scroll->x, point.y - cam->scroll->y);
    point.releaseIfWeak();
    return transformScreenToPixels(*screen, cam.get(), std::move(result));
}

Ref<FinPoint> FinSprite::transformScreenToPixels(FinPoint& screen, FinCamera* camera, Ref<FinPoint> result) {
    result = getScreenPosition(std::move(result), camera);
    result->set_x(result->x - screen.x);
    result->set_y(result->y - screen.y);
    result->set_x(-result->x);
    result->set_y(-result->y);
    result->set_x(result->x + offset->x);
    result->set_y(result->y + offset->y);
    offset->releaseIfWeak();
    result->set_x(result->x - origin->x);
    result->set_y(result->y - origin->y);
    origin->releaseIfWeak();
    result->set_x(result->x * (1 / scale->x));
    result->set_y(result->y * (1 / scale->y));
    // Unturned, the polar round trip would only add rounding: a corner pixel could fall just
    // outside the frame.
    if (angle != 0) {
        const double radians = std::atan2(result->y, result->x);
        const double length = std::sqrt(result->x * result->x + result->y * result->y);
        const double turned = (radians * 180 / std::numbers::pi - angle) * std::numbers::pi / 180;
        result->set_x(std::cos(turned) * length);
        result->set_y(std::sin(turned) * length);
    }
    result->set_x(result->x + origin->x);
    result->set_y(result->y + origin->y);
    origin->releaseIfWeak();
    screen.releaseIfWeak();
    return result;
}

std::optional<uint32_t> FinSprite::getPixelAt(FinPoint& point, FinCamera* camera) {
    transformWorldToPixels(point, camera, _point);
    if (_point->x >= 0 && _point->x <= frameWidth && _point->y >= 0 && _point->y <= frameHeight) {
        BitmapData* bitmap = updateFramePixels();
        if (!bitmap) return std::nullopt;
        return bitmap->getPixel32(static_cast<int32_t>(_point->x), static_cast<int32_t>(_point->y));
    }
    return std::nullopt;
}

bool FinSprite::pixelsOverlapPoint(FinPoint& point, int32_t threshold, FinCamera* camera) {
    const std::optional<uint32_t> pixel = getPixelAt(point, camera);
    if (!pixel) return false;
    return ((*pixel >> 24) & 0xFF) * alpha >= threshold;
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinSprite, "finch.FinSprite", finch::FinObject) {
    using finch::FinSprite;
    using runtime::Args;
    using runtime::Value;
    c.field("animation", &FinSprite::animation).field("framePixels", &FinSprite::framePixels);
    c.field("useFramePixels", &FinSprite::useFramePixels)
        .property("useFramePixels", nullptr, &FinSprite::set_useFramePixels);
    c.field("antialiasing", &FinSprite::antialiasing).field("dirty", &FinSprite::dirty);
    c.field("frame", &FinSprite::frame).property("frame", nullptr, &FinSprite::set_frame);
    c.field("frameWidth", &FinSprite::frameWidth).field("frameHeight", &FinSprite::frameHeight);
    c.field("frames", &FinSprite::frames).property("frames", nullptr, &FinSprite::set_frames);
    c.field("graphic", &FinSprite::graphic).property("graphic", nullptr, &FinSprite::set_graphic);
    c.field("bakedRotationAngle", &FinSprite::bakedRotationAngle);
    c.field("alpha", &FinSprite::alpha).property("alpha", nullptr, &FinSprite::set_alpha);
    c.field("flipX", &FinSprite::flipX).field("flipY", &FinSprite::flipY);
    c.field("origin", &FinSprite::origin).field("offset", &FinSprite::offset).field("scale", &FinSprite::scale);
    c.field("blend", &FinSprite::blend).property("blend", nullptr, &FinSprite::set_blend);
    c.field("color", &FinSprite::color).property("color", nullptr, &FinSprite::set_color);
    c.field("colorTransform", &FinSprite::colorTransform).field("useColorTransform", &FinSprite::useColorTransform);
    c.field("clipRect", &FinSprite::clipRect).property("clipRect", nullptr, &FinSprite::set_clipRect);
    c.field("shader", &FinSprite::shader).field("_frame", &FinSprite::_frame);
    c.field("_frameGraphic", &FinSprite::_frameGraphic).field("_heronPoint", &FinSprite::_heronPoint);
    c.field("_heronRect", &FinSprite::_heronRect).field("_heronRect2", &FinSprite::_heronRect2);
    c.field("_heronPointZero", &FinSprite::_heronPointZero).field("_matrix", &FinSprite::_matrix);
    c.field("_halfSize", &FinSprite::_halfSize).field("_scaledOrigin", &FinSprite::_scaledOrigin);
    c.field("_sinAngle", &FinSprite::_sinAngle).field("_cosAngle", &FinSprite::_cosAngle);
    c.field("_angleChanged", &FinSprite::_angleChanged);
    c.property("pixels", &FinSprite::get_pixels, &FinSprite::set_pixels);
    c.property("numFrames", &FinSprite::get_numFrames, nullptr);
    c.staticField("defaultAntialiasing", &FinSprite::defaultAntialiasing);
    c.method("loadGraphic", 6, [](FinSprite& s, Args a) -> Value {
        return Value(runtime::Ref<FinSprite>(
            s.loadGraphic(runtime::argOr(a, 0, Value()), runtime::argOr(a, 1, false), runtime::argOr(a, 2, 0),
                          runtime::argOr(a, 3, 0), runtime::argOr(a, 4, false), runtime::arg<FinSprite::Key>(a, 5))));
    });
    c.method("loadRotatedGraphic", 6, [](FinSprite& s, Args a) -> Value {
        return Value(runtime::Ref<FinSprite>(s.loadRotatedGraphic(
            runtime::argOr(a, 0, Value()), runtime::argOr(a, 1, 16), runtime::argOr(a, 2, -1),
            runtime::argOr(a, 3, false), runtime::argOr(a, 4, false), runtime::arg<FinSprite::Key>(a, 5))));
    });
    c.method("makeGraphic", 5, [](FinSprite& s, Args a) -> Value {
        return Value(runtime::Ref<FinSprite>(
            s.makeGraphic(runtime::argOr(a, 0, 0), runtime::argOr(a, 1, 0), runtime::argOr<uint32_t>(a, 2, 0xFFFFFFFFu),
                          runtime::argOr(a, 3, false), runtime::arg<FinSprite::Key>(a, 4))));
    });
    c.method("graphicLoaded", &FinSprite::graphicLoaded).method("updateHitbox", &FinSprite::updateHitbox);
    c.method("resetHelpers", &FinSprite::resetHelpers).method("drawFrame", &FinSprite::drawFrame);
    c.method("updateColorTransform", &FinSprite::updateColorTransform).method("calcFrame", &FinSprite::calcFrame);
    c.method("centerOffsets", &FinSprite::centerOffsets).method("checkEmptyFrame", &FinSprite::checkEmptyFrame);
    c.method("set_useFramePixels", &FinSprite::set_useFramePixels);
    c.method("set_alpha", &FinSprite::set_alpha).method("set_color", &FinSprite::set_color);
    c.method("updateAnimation", &FinSprite::updateAnimation).method("get_numFrames", &FinSprite::get_numFrames);
    c.method("draw", &FinSprite::draw).method("destroy", &FinSprite::destroy);
    c.method("update", &FinSprite::update).method("initVars", &FinSprite::initVars).method("set_angle", &FinSprite::set_angle);
    c.method("get_pixels", &FinSprite::get_pixels).method("set_pixels", &FinSprite::set_pixels, runtime::mayBeNull<0>);
    c.method("set_frame", &FinSprite::set_frame, runtime::mayBeNull<0>)
        .method("set_frames", &FinSprite::set_frames, runtime::mayBeNull<0>);
    c.method("set_graphic", &FinSprite::set_graphic, runtime::mayBeNull<0>)
        .method("set_clipRect", &FinSprite::set_clipRect, runtime::mayBeNull<0>);
    c.method("set_blend", &FinSprite::set_blend).method("updateFramePixels", &FinSprite::updateFramePixels);
    // A camera left out or null is the sprite's default camera; the drawing steps need theirs.
    const auto camera = [](Args a, size_t i) { return runtime::argOr<runtime::Ref<finch::FinCamera>>(a, i, nullptr); };
    const auto point = [](Args a, size_t i) { return runtime::arg<runtime::Ref<finch::math::FinPoint>>(a, i); };
    c.method("isOnScreen", 1, [camera](FinSprite& s, Args a) { return Value(s.isOnScreen(camera(a, 0).get())); });
    c.method("getScreenBounds", 2, [camera](FinSprite& s, Args a) {
        const auto result = runtime::argOr<runtime::Ref<finch::math::FinRect>>(a, 0, nullptr);
        return Value(s.getScreenBounds(result, camera(a, 1).get()));
    });
    c.method("isSimpleRender", 1, [camera](FinSprite& s, Args a) { return Value(s.isSimpleRender(camera(a, 0).get())); });
    c.method("isSimpleRenderBlit", 1,
             [camera](FinSprite& s, Args a) { return Value(s.isSimpleRenderBlit(camera(a, 0).get())); });
    c.method("drawSimple", 1, [](FinSprite& s, Args a) {
        s.drawSimple(*runtime::arg<runtime::Ref<finch::FinCamera>>(a, 0));
        return Value();
    });
    c.method("drawComplex", 1, [](FinSprite& s, Args a) {
        s.drawComplex(*runtime::arg<runtime::Ref<finch::FinCamera>>(a, 0));
        return Value();
    });
    c.method("getPixelAt", 2, [camera, point](FinSprite& s, Args a) {
        return runtime::toValue(s.getPixelAt(*point(a, 0), camera(a, 1).get()));
    });
    c.method("pixelsOverlapPoint", 3, [camera, point](FinSprite& s, Args a) {
        return Value(s.pixelsOverlapPoint(*point(a, 0), runtime::argOr(a, 1, int32_t{0xFF}), camera(a, 2).get()));
    });
    c.method("transformWorldToPixels", 3, [camera, point](FinSprite& s, Args a) {
        const auto result = runtime::argOr<runtime::Ref<finch::math::FinPoint>>(a, 2, nullptr);
        return Value(s.transformWorldToPixels(*point(a, 0), camera(a, 1).get(), result));
    });
    c.method("transformScreenToPixels", 3, [camera, point](FinSprite& s, Args a) {
        const auto result = runtime::argOr<runtime::Ref<finch::math::FinPoint>>(a, 2, nullptr);
        return Value(s.transformScreenToPixels(*point(a, 0), camera(a, 1).get(), result));
    });
    c.constructor([](Args a) {
        return runtime::make<FinSprite>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, Value()));
    });
}

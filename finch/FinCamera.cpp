#include "finch/FinCamera.h"

#include <algorithm>
#include <cmath>

#include "finch/FinG.h"
#include "finch/FinObject.h"
#include "finch/FinSprite.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/tile/FinDrawBaseItem.h"
#include "finch/graphics/tile/FinDrawQuadsItem.h"
#include "finch/graphics/tile/FinDrawTrianglesItem.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/util/FinColorTransformUtil.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/geom/Transform.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/ImageLimit.h"

namespace finch {

using graphics::tile::FinDrawBaseItem;
using graphics::tile::FinDrawItemType;
using graphics::tile::FinDrawQuadsItem;
using graphics::tile::FinDrawTrianglesItem;
using runtime::make;
using runtime::Ref;

Ref<FinDrawQuadsItem> FinCamera::_storageTilesHead;
Ref<FinDrawTrianglesItem> FinCamera::_storageTrianglesHead;

namespace {

Ref<math::FinPoint> pooledPoint() { return math::FinPoint::fromPool(0, 0); }

// The quad list and its pool hold quad items only, the triangle list and its pool triangle items
// only: the camera alone links them.
Ref<FinDrawQuadsItem> asQuads(const Ref<FinDrawBaseItem>& item) {
    return Ref<FinDrawQuadsItem>(static_cast<FinDrawQuadsItem*>(item.get()));
}
Ref<FinDrawTrianglesItem> asTriangles(const Ref<FinDrawBaseItem>& item) {
    return Ref<FinDrawTrianglesItem>(static_cast<FinDrawTrianglesItem*>(item.get()));
}

}  // namespace

double FinCamera::gameScaleX_() { return FinG::scaleMode && FinG::scaleMode->scale ? FinG::scaleMode->scale->x : 1.0; }
double FinCamera::gameScaleY_() { return FinG::scaleMode && FinG::scaleMode->scale ? FinG::scaleMode->scale->y : 1.0; }

void FinCamera::dispatchResized_() {
    if (FinG::cameras) FinG::cameras->cameraResized->dispatch1(runtime::Value(this));
}

FinCamera::FinCamera(double newX, double newY, int32_t newWidth, int32_t newHeight, double newZoom) {
    _helperPoint = make<heron::geom::Point>();
    _helperMatrix = make<math::FinMatrix>();
    _blitMatrix = make<math::FinMatrix>();
    _scrollRect = make<heron::display::Sprite>();
    _point = pooledPoint();
    _scrollTarget = pooledPoint();
    _heronOffset = pooledPoint();
    followLead = pooledPoint();
    scroll = pooledPoint();
    targetOffset = pooledPoint();
    _heronPoint = make<heron::geom::Point>();
    heronSprite = make<heron::display::Sprite>();

    set_x(newX);
    set_y(newY);
    // From the first size set on, every listener of cameraResized is handed the camera and may
    // keep it: a failure after that (a listener that destroys the camera or throws, bitmap data
    // that cannot be made) would free a camera something holds. Kept by nobody, it fails as any
    // construction does; kept, it ends destroyed, as a camera the front end let go of.
    try {
        const double z = newZoom == 0 ? defaultZoom : newZoom;
        // A zoom given by name may be anything: the size it leaves is held to a pixel coordinate.
        const int32_t w =
            newWidth > 0 ? newWidth : runtime::native::image_limit::coordinate(std::ceil(FinG::width / z));
        const int32_t h =
            newHeight > 0 ? newHeight : runtime::native::image_limit::coordinate(std::ceil(FinG::height / z));
        set_width(w);
        set_height(h);
        _heronRect = make<heron::geom::Rectangle>(0, 0, w, h);
        heronSprite->addChild(_scrollRect.get());
        heron::geom::Rectangle empty;
        _scrollRect->set_scrollRect(&empty);
        pixelPerfectRender = FinG::renderBlit;
        if (FinG::renderBlit) {
            screen = make<FinSprite>(0, 0);
            buffer = make<heron::display::BitmapData>(w, h, true, 0);
            screen->set_pixels(buffer);
            screen->origin->set(0, 0);
            _heronBitmap = make<heron::display::Bitmap>(buffer);
            _scrollRect->addChild(_heronBitmap.get());
            _fill = make<heron::display::BitmapData>(w, h, true, 0);
        } else {
            canvas = make<heron::display::Sprite>();
            _scrollRect->addChild(canvas.get());
        }
        set_color(util::color::WHITE);
        initialZoom = z;
        set_zoom(z);
        updateScrollRect();
        updateHeronOffset();
        updateHeronSpritePosition();
        updateInternalSpritePositions();
        bgColor = FinG::cameras ? FinG::cameras->get_bgColor() : util::color::BLACK;
    } catch (...) {
        if (refCount() == 1) throw;
        destroy();
    }
}

FinCamera::~FinCamera() = default;

void FinCamera::setScale(double newX, double newY) {
    scaleX = newX;
    scaleY = newY;
    totalScaleX = scaleX * gameScaleX_();
    totalScaleY = scaleY * gameScaleY_();
    if (FinG::renderBlit) {
        _blitMatrix->identity();
        _blitMatrix->translate(-viewMarginX, -viewMarginY);
        _blitMatrix->scale(scaleX, scaleY);
        _useBlitMatrix = initialZoom > scaleX || initialZoom > scaleY;
        if (_heronBitmap) {
            if (_useBlitMatrix) {
                _heronBitmap->set_scaleX(initialZoom * gameScaleX_());
                _heronBitmap->set_scaleY(initialZoom * gameScaleY_());
            } else {
                _heronBitmap->set_scaleX(totalScaleX);
                _heronBitmap->set_scaleY(totalScaleY);
            }
        }
    }
    viewMarginX = (width * 0.5) * (scaleX - initialZoom) / scaleX;
    viewMarginY = (height * 0.5) * (scaleY - initialZoom) / scaleY;
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized_();
}

double FinCamera::set_zoom(double value) {
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

double FinCamera::set_x(double value) {
    x = value;
    updateHeronSpritePosition();
    return value;
}

double FinCamera::set_y(double value) {
    y = value;
    updateHeronSpritePosition();
    return value;
}

int32_t FinCamera::set_width(int32_t value) {
    if (value != width && value > 0) {
        width = value;
        viewMarginX = (scaleX - initialZoom) * (value * 0.5) / scaleX;
        updateHeronOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized_();
    }
    return value;
}

int32_t FinCamera::set_height(int32_t value) {
    if (value != height && value > 0) {
        height = value;
        viewMarginY = (scaleY - initialZoom) * (value * 0.5) / scaleY;
        updateHeronOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized_();
    }
    return value;
}

util::FinColor FinCamera::set_color(util::FinColor value) {
    color = value;
    heron::display::DisplayObject* shown = FinG::renderBlit ? static_cast<heron::display::DisplayObject*>(_heronBitmap.get())
                                                            : static_cast<heron::display::DisplayObject*>(canvas.get());
    if (!shown) return value;
    Ref<heron::geom::Transform> transform = shown->get_transform();
    Ref<heron::geom::ColorTransform> tint = transform->get_colorTransform();
    tint->redMultiplier = util::color::red(color) / 255.0;
    tint->greenMultiplier = util::color::green(color) / 255.0;
    tint->blueMultiplier = util::color::blue(color) / 255.0;
    transform->set_colorTransform(tint.get());
    return value;
}

bool FinCamera::set_visible(bool value) {
    if (heronSprite) heronSprite->set_visible(value);
    return FinBasic::set_visible(value);
}

Ref<CameraList> FinCamera::set_cameras(const Ref<CameraList>&) { throw runtime::Exception("don't reference camera.cameras"); }

void FinCamera::onResize() {
    updateHeronOffset();
    setScale(scaleX, scaleY);
}

void FinCamera::checkResize() {
    if (!FinG::renderBlit) return;
    if (!buffer || width != buffer->width || height != buffer->height) {
        const Ref<graphics::FinGraphic> oldGraphic = screen ? screen->graphic : nullptr;
        buffer = make<heron::display::BitmapData>(width, height, true, 0);
        if (screen) {
            screen->set_pixels(buffer);
            screen->origin->set(0, 0);
        }
        if (_heronBitmap) _heronBitmap->set_bitmapData(buffer);
        _heronRect->width = width;
        _heronRect->height = height;
        if (_fill) _fill->dispose();
        _fill = make<heron::display::BitmapData>(width, height, true, 0);
        FinG::bitmap->removeIfNoUse(oldGraphic);
    }
    _blitMatrix->identity();
    _blitMatrix->translate(-viewMarginX, -viewMarginY);
    _blitMatrix->scale(scaleX, scaleY);
    _useBlitMatrix = initialZoom > scaleX || initialZoom > scaleY;
}

void FinCamera::updateHeronOffset() {
    _heronOffset->set_x(width * 0.5 * gameScaleX_() * initialZoom);
    _heronOffset->set_y(height * 0.5 * gameScaleY_() * initialZoom);
}

void FinCamera::updateHeronSpritePosition() {
    if (!heronSprite) return;
    heronSprite->set_x(gameScaleX_() * x + (_heronOffset ? _heronOffset->x : 0));
    heronSprite->set_y(gameScaleY_() * y + (_heronOffset ? _heronOffset->y : 0));
}

void FinCamera::updateScrollRect() {
    if (!_scrollRect) return;
    Ref<heron::geom::Rectangle> rect = _scrollRect->get_scrollRect();
    if (!rect) return;
    rect->y = 0;
    rect->x = 0;
    rect->width = width * initialZoom * gameScaleX_();
    rect->height = height * initialZoom * gameScaleY_();
    _scrollRect->set_scrollRect(rect.get());
    _scrollRect->set_x(rect->width * -0.5);
    _scrollRect->set_y(rect->height * -0.5);
}

void FinCamera::updateInternalSpritePositions() {
    if (FinG::renderBlit) {
        if (_heronBitmap) {
            _heronBitmap->set_x(0);
            _heronBitmap->set_y(0);
        }
    } else if (canvas) {
        canvas->set_x((scaleX - initialZoom) * (width * -0.5) * gameScaleX_());
        canvas->set_y((scaleY - initialZoom) * (height * -0.5) * gameScaleY_());
        canvas->set_scaleX(totalScaleX);
        canvas->set_scaleY(totalScaleY);
    }
}

void FinCamera::destroy() {
    if (heronSprite && _scrollRect && _scrollRect->parent == heronSprite.get()) heronSprite->removeChild(_scrollRect.get());
    if (FinG::renderBlit) {
        if (_scrollRect && _heronBitmap && _heronBitmap->parent == _scrollRect.get()) {
            _scrollRect->removeChild(_heronBitmap.get());
        }
        if (screen) screen->destroy();
        screen = nullptr;
        buffer = nullptr;
        _heronBitmap = nullptr;
        if (_fill) _fill->dispose();
        _fill = nullptr;
    } else {
        if (_scrollRect && canvas && canvas->parent == _scrollRect.get()) _scrollRect->removeChild(canvas.get());
        if (canvas) {
            for (int32_t i = canvas->get_numChildren(); i > 0; --i) canvas->removeChildAt(0);
            canvas = nullptr;
        }
        if (_headOfDrawStack) clearDrawStack();
        _blitMatrix = nullptr;
        _helperMatrix = nullptr;
        _helperPoint = nullptr;
    }
    if (scroll) scroll->put();
    scroll = nullptr;
    if (targetOffset) targetOffset->put();
    targetOffset = nullptr;
    if (deadzone) deadzone->put();
    deadzone = nullptr;
    target = nullptr;
    heronSprite = nullptr;
    _scrollRect = nullptr;
    _heronRect = nullptr;
    _heronPoint = nullptr;
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    FinBasic::destroy();
}

heron::display::Graphics* FinCamera::canvasGraphics_() const { return canvas ? &canvas->get_graphics() : nullptr; }

// ---- drawing

void FinCamera::drawPixels(graphics::frames::FinFrame* frame, heron::display::BitmapData* pixels,
                           const math::FinMatrix& matrix, const heron::geom::ColorTransform* transform,
                           std::optional<int32_t> blend, bool smoothing, graphics::tile::FinGraphicsShader* shader) {
    if (FinG::renderBlit) {
        _helperMatrix->copyFrom(matrix);
        if (_useBlitMatrix) {
            _helperMatrix->concat(*_blitMatrix);
            buffer->draw(pixels, _helperMatrix.get(), nullptr, std::nullopt, nullptr, smoothing || antialiasing);
        } else {
            _helperMatrix->translate(-viewMarginX, -viewMarginY);
            buffer->draw(pixels, _helperMatrix.get(), nullptr, blend, nullptr, smoothing || antialiasing);
        }
        return;
    }
    const bool colored = transform && util::FinColorTransformUtil::hasRGBMultipliers(*transform);
    const bool offsets = transform && util::FinColorTransformUtil::hasRGBAOffsets(*transform);
    Ref<FinDrawQuadsItem> item = startQuadBatch(frame->parent.get(), colored, offsets, blend, smoothing, shader);
    item->addQuad(*frame, matrix, transform);
}

void FinCamera::copyPixels(graphics::frames::FinFrame* frame, heron::display::BitmapData* pixels,
                           const heron::geom::Rectangle* sourceRect, const heron::geom::Point& destPoint,
                           const heron::geom::ColorTransform* transform, std::optional<int32_t> blend, bool smoothing,
                           graphics::tile::FinGraphicsShader* shader) {
    if (FinG::renderBlit) {
        if (pixels) {
            if (_useBlitMatrix) {
                _helperMatrix->identity();
                _helperMatrix->translate(destPoint.x, destPoint.y);
                _helperMatrix->concat(*_blitMatrix);
                buffer->draw(pixels, _helperMatrix.get(), nullptr, std::nullopt, nullptr, smoothing || antialiasing);
            } else if (sourceRect) {
                _helperPoint->x = destPoint.x - std::trunc(viewMarginX);
                _helperPoint->y = destPoint.y - std::trunc(viewMarginY);
                buffer->copyPixels(pixels, *sourceRect, *_helperPoint, nullptr, nullptr, true);
            }
        } else if (frame) {
            frame->paint(buffer, &destPoint, true);
        }
        return;
    }
    _helperMatrix->identity();
    _helperMatrix->translate(destPoint.x + frame->offset->x, destPoint.y + frame->offset->y);
    const bool colored = transform && util::FinColorTransformUtil::hasRGBMultipliers(*transform);
    const bool offsets = transform && util::FinColorTransformUtil::hasRGBAOffsets(*transform);
    Ref<FinDrawQuadsItem> item = startQuadBatch(frame->parent.get(), colored, offsets, blend, smoothing, shader);
    item->addQuad(*frame, *_helperMatrix, transform);
}

Ref<FinDrawQuadsItem> FinCamera::startQuadBatch(graphics::FinGraphic* graphic, bool colored, bool hasColorOffsets,
                                                std::optional<int32_t> blend, bool smoothing,
                                                graphics::tile::FinGraphicsShader* shader) {
    const int32_t blending = FinDrawBaseItem::blendToInt(blend);
    if (_currentDrawItem && _currentDrawItem->type == FinDrawItemType::TILES && _headTiles &&
        _headTiles->graphics.get() == graphic && _headTiles->colored == colored &&
        _headTiles->hasColorOffsets == hasColorOffsets && _headTiles->blending == blending &&
        _headTiles->blend == blend && _headTiles->antialiasing == smoothing && _headTiles->shader.get() == shader) {
        return _headTiles;
    }
    Ref<FinDrawQuadsItem> item;
    if (_storageTilesHead) {
        item = _storageTilesHead;
        _storageTilesHead = asQuads(item->nextTyped);
        item->reset();
    } else {
        item = make<FinDrawQuadsItem>();
    }
    if (!graphic || graphic->isDestroyed()) {
        // The taken item goes back to the pool, so a caught error leaks nothing.
        item->nextTyped = _storageTilesHead;
        _storageTilesHead = item;
        throw runtime::Exception("Attempted to queue an invalid FinDrawItem, did you destroy a cached sprite?");
    }
    item->graphics = Ref<graphics::FinGraphic>(graphic);
    item->colored = colored;
    item->blending = blending;
    item->antialiasing = smoothing;
    item->hasColorOffsets = hasColorOffsets;
    item->blend = blend;
    item->shader = Ref<graphics::tile::FinGraphicsShader>(shader);
    item->nextTyped = _headTiles;
    _headTiles = item;
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item;
    _currentDrawItem = item;
    return item;
}

void FinCamera::render() {
    heron::display::Graphics* graphics = canvasGraphics_();
    if (!graphics) return;
    for (Ref<FinDrawBaseItem> item = _headOfDrawStack; item; item = item->next) item->render(*graphics, antialiasing);
}

void FinCamera::clearDrawStack() {
    Ref<FinDrawQuadsItem> tiles = _headTiles;
    while (tiles) {
        Ref<FinDrawQuadsItem> following = asQuads(tiles->nextTyped);
        tiles->reset();
        tiles->nextTyped = _storageTilesHead;
        _storageTilesHead = tiles;
        tiles = following;
    }
    Ref<FinDrawTrianglesItem> triangles = _headTriangles;
    while (triangles) {
        Ref<FinDrawTrianglesItem> following = asTriangles(triangles->nextTyped);
        triangles->reset();
        triangles->nextTyped = _storageTrianglesHead;
        _storageTrianglesHead = triangles;
        triangles = following;
    }
    _currentDrawItem = nullptr;
    _headOfDrawStack = nullptr;
    _headTiles = nullptr;
    _headTriangles = nullptr;
}

void FinCamera::fill(util::FinColor fillColor, bool blendAlpha, double fxAlpha, heron::display::Graphics* graphics) {
    if (FinG::renderBlit) {
        if (!buffer) return;
        if (blendAlpha) {
            _fill->fillRect(_heronRect.get(), static_cast<uint32_t>(fillColor));
            buffer->copyPixels(_fill.get(), *_heronRect, *_heronPoint, nullptr, nullptr, true);
        } else {
            buffer->fillRect(_heronRect.get(), static_cast<uint32_t>(fillColor));
        }
        return;
    }
    if (fxAlpha == 0) return;
    heron::display::Graphics* target = graphics ? graphics : canvasGraphics_();
    if (!target) return;
    target->overrideBlendMode(std::nullopt);
    target->beginFill(fillColor, fxAlpha);
    target->drawRect(viewMarginX - 1, viewMarginY - 1, width - 2 * viewMarginX + 2, height - 2 * viewMarginY + 2);
    target->endFill();
}

// ---- update, follow and scroll

void FinCamera::update(double elapsed) {
    if (target) {
        updateFollow();
        updateLerp(elapsed);
    }
    updateScroll();
    if (_fxFlashAlpha > 0) {
        _fxFlashAlpha -= elapsed / _fxFlashDuration;
        if (_fxFlashAlpha <= 0 && _fxFlashComplete) {
            Callback complete = _fxFlashComplete;
            complete();
        }
    }
    updateFade(elapsed);
    if (heronSprite) heronSprite->set_filters(filtersEnabled ? filters : Filters());
    updateHeronSpritePosition();
    updateShake(elapsed);
}

void FinCamera::updateFollow() {
    if (!deadzone) {
        target->getMidpoint(_point);
        _point->set_x(_point->x + targetOffset->x);
        _point->set_y(_point->y + targetOffset->y);
        _scrollTarget->set_x(_point->x - width * 0.5);
        _scrollTarget->set_y(_point->y - height * 0.5);
        return;
    }
    const double tx = target->x + targetOffset->x;
    const double ty = target->y + targetOffset->y;
    const double targetWidth = target->get_width();
    const double targetHeight = target->get_height();
    if (style == FinCameraFollowStyle::SCREEN_BY_SCREEN) {
        const double left = scroll->x + viewMarginX;
        const double right = scroll->x + width - viewMarginX;
        const double top = scroll->y + viewMarginY;
        const double bottom = scroll->y + height - viewMarginY;
        const double viewWidth = width - 2 * viewMarginX;
        const double viewHeight = height - 2 * viewMarginY;
        if (tx >= right) _scrollTarget->set_x(_scrollTarget->x + viewWidth);
        else if (tx + targetWidth < left) _scrollTarget->set_x(_scrollTarget->x - viewWidth);
        if (ty >= bottom) _scrollTarget->set_y(_scrollTarget->y + viewHeight);
        else if (ty + targetHeight < top) _scrollTarget->set_y(_scrollTarget->y - viewHeight);
        bindScrollPos(*_scrollTarget);
    } else {
        double edge = tx - deadzone->x;
        if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
        edge = tx + targetWidth - deadzone->x - deadzone->width;
        if (edge > _scrollTarget->x) _scrollTarget->set_x(edge);
        edge = ty - deadzone->y;
        if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
        edge = ty + targetHeight - deadzone->y - deadzone->height;
        if (edge > _scrollTarget->y) _scrollTarget->set_y(edge);
    }
    // The look-ahead only follows sprites; the class is known by name, as objects of other
    // kinds are followed too.
    static const runtime::ClassInfo* const spriteClass = runtime::ClassInfo::forName("finch.FinSprite");
    const runtime::ClassInfo* targetClass = target->getClass();
    if (spriteClass && targetClass && targetClass->isSubclassOf(spriteClass)) {
        if (!_lastTargetPosition) _lastTargetPosition = math::FinPoint::fromPool(target->x, target->y);
        _scrollTarget->set_x(_scrollTarget->x + (target->x - _lastTargetPosition->x) * followLead->x);
        _scrollTarget->set_y(_scrollTarget->y + (target->y - _lastTargetPosition->y) * followLead->y);
        _lastTargetPosition->set_x(target->x);
        _lastTargetPosition->set_y(target->y);
    }
}

void FinCamera::updateLerp(double elapsed) {
    if (followLerp >= 1) {
        scroll->set_x(_scrollTarget->x);
        scroll->set_y(_scrollTarget->y);
    } else if (followLerp > 0) {
        const double a = 1 - std::pow(1 - followLerp, elapsed * 60);
        scroll->set_x(scroll->x + (_scrollTarget->x - scroll->x) * a);
        scroll->set_y(scroll->y + (_scrollTarget->y - scroll->y) * a);
    }
}

void FinCamera::updateScroll() { bindScrollPos(*scroll); }

math::FinPoint* FinCamera::bindScrollPos(math::FinPoint& point) {
    std::optional<double> minX, maxX, minY, maxY;
    if (minScrollX) minX = *minScrollX - viewMarginX;
    if (maxScrollX) maxX = *maxScrollX - (width - viewMarginX);
    if (minScrollY) minY = *minScrollY - viewMarginY;
    if (maxScrollY) maxY = *maxScrollY - (height - viewMarginY);
    double px = point.x;
    if (minX && px < *minX) px = *minX;
    if (maxX && px > *maxX) px = *maxX;
    point.set_x(px);
    double py = point.y;
    if (minY && py < *minY) py = *minY;
    if (maxY && py > *maxY) py = *maxY;
    point.set_y(py);
    return &point;
}

// ---- effects

void FinCamera::shake(double intensity, double duration, const Callback& onComplete, bool force, int32_t axes) {
    if (!force && _fxShakeDuration > 0) return;
    _fxShakeIntensity = intensity;
    _fxShakeDuration = duration;
    _fxShakeComplete = onComplete;
    _fxShakeAxes = axes;
}

void FinCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        if (_fxShakeComplete) {
            Callback complete = _fxShakeComplete;
            complete();
        }
        return;
    }
    const bool pixelPerfect = pixelPerfectShake.value_or(pixelPerfectRender);
    if (!heronSprite) return;
    if (_fxShakeAxes == 1 || _fxShakeAxes == 17) {
        double d = FinG::random->float_(-1, 1) * _fxShakeIntensity * width;
        if (pixelPerfect) d = std::floor(d + 0.5);
        heronSprite->set_x(heronSprite->get_x() + d * zoom * gameScaleX_());
    }
    if (_fxShakeAxes == 16 || _fxShakeAxes == 17) {
        double d = FinG::random->float_(-1, 1) * _fxShakeIntensity * height;
        if (pixelPerfect) d = std::floor(d + 0.5);
        heronSprite->set_y(heronSprite->get_y() + d * zoom * gameScaleY_());
    }
}

void FinCamera::updateFade(double elapsed) {
    if (_fxFadeDuration == 0) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void FinCamera::completeFade() {
    _fxFadeDuration = 0;
    if (_fxFadeComplete) {
        Callback complete = _fxFadeComplete;
        complete();
    }
}

namespace {

// The colour with its alpha byte scaled by `alpha`, for the blit path's overlays.
util::FinColor scaledAlpha(util::FinColor color, double alpha) {
    const double a = std::floor(util::color::alpha(color) / 255.0 * alpha * 255 + 0.5);
    const auto byte = static_cast<uint32_t>(std::clamp(a, 0.0, 255.0));
    return static_cast<util::FinColor>((byte << 24) | static_cast<uint32_t>(util::color::rgb(color)));
}

}  // namespace

void FinCamera::drawFX() {
    const auto paint = [this](util::FinColor overlay, double alpha) {
        if (FinG::renderBlit) fill(scaledAlpha(overlay, alpha), true);
        else fill(util::color::rgb(overlay), true, util::color::alpha(overlay) / 255.0 * alpha, canvasGraphics_());
    };
    if (_fxFlashAlpha > 0) paint(_fxFlashColor, _fxFlashAlpha);
    if (_fxFadeAlpha > 0) paint(_fxFadeColor, _fxFadeAlpha);
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinCamera, "finch.FinCamera", finch::FinBasic) {
    using finch::FinCamera;
    using runtime::Args;
    using runtime::Value;
    c.field("x", &FinCamera::x).property("x", nullptr, &FinCamera::set_x);
    c.field("y", &FinCamera::y).property("y", nullptr, &FinCamera::set_y);
    c.field("scaleX", &FinCamera::scaleX).field("scaleY", &FinCamera::scaleY);
    c.field("totalScaleX", &FinCamera::totalScaleX).field("totalScaleY", &FinCamera::totalScaleY);
    c.field("targetOffset", &FinCamera::targetOffset).field("followLerp", &FinCamera::followLerp);
    c.field("deadzone", &FinCamera::deadzone).field("scroll", &FinCamera::scroll);
    c.field("bgColor", &FinCamera::bgColor).field("useBgAlphaBlending", &FinCamera::useBgAlphaBlending);
    c.field("pixelPerfectRender", &FinCamera::pixelPerfectRender);
    c.field("width", &FinCamera::width).property("width", nullptr, &FinCamera::set_width);
    c.field("height", &FinCamera::height).property("height", nullptr, &FinCamera::set_height);
    c.field("zoom", &FinCamera::zoom).property("zoom", nullptr, &FinCamera::set_zoom);
    c.field("viewMarginX", &FinCamera::viewMarginX).field("viewMarginY", &FinCamera::viewMarginY);
    c.field("color", &FinCamera::color).property("color", nullptr, &FinCamera::set_color);
    c.field("antialiasing", &FinCamera::antialiasing).field("followLead", &FinCamera::followLead);
    c.field("filtersEnabled", &FinCamera::filtersEnabled).field("initialZoom", &FinCamera::initialZoom);
    c.field("_fxFlashColor", &FinCamera::_fxFlashColor).field("_fxFlashDuration", &FinCamera::_fxFlashDuration);
    c.field("_fxFlashAlpha", &FinCamera::_fxFlashAlpha).field("_fxFadeColor", &FinCamera::_fxFadeColor);
    c.field("_fxFadeDuration", &FinCamera::_fxFadeDuration).field("_fxFadeIn", &FinCamera::_fxFadeIn);
    c.field("_fxFadeAlpha", &FinCamera::_fxFadeAlpha);
    c.staticField("defaultZoom", &FinCamera::defaultZoom);
    c.method("setScale", &FinCamera::setScale).method("onResize", &FinCamera::onResize);
    c.method("shake", 2, [](FinCamera& camera, Args a) {
        camera.shake(a.size() > 0 && !a[0].isNull() ? a[0].toFloat() : 0.05, a.size() > 1 && !a[1].isNull() ? a[1].toFloat() : 0.5);
        return Value();
    });
    c.constructor([](Args a) {
        auto num = [&](size_t i) { return a.size() > i && !a[i].isNull() ? a[i].toFloat() : 0.0; };
        auto integer = [&](size_t i) { return a.size() > i && !a[i].isNull() ? a[i].toInt32() : 0; };
        return runtime::make<FinCamera>(num(0), num(1), integer(2), integer(3), num(4));
    });
}

#include "heron/display/DisplayObjectRenderer.h"

#include "heron/display/_internal/CairoGraphics.h"
#include "heron/display/_internal/CairoTextField.h"
#include "heron/text/TextField.h"

#include <cmath>

#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/CairoRenderer.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/SimpleButton.h"
#include "heron/display/Tile.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tilemap.h"
#include "heron/display/Tileset.h"
#include "heron/events/RenderEvent.h"
#include "wren/graphics/cairo/Cairo.h"

namespace heron::display {

using geom::ColorTransform;
using geom::Matrix;
using geom::Rectangle;

DisplayObjectRenderer::DisplayObjectRenderer() { __worldTransform = runtime::make<Matrix>(); }
DisplayObjectRenderer::~DisplayObjectRenderer() {
    if (graphicsRasteriser_) graphicsRasteriser_->rasteriseFor_(nullptr);
}

void DisplayObjectRenderer::__render(IBitmapDrawable* object) { __renderDrawable(object); }

const ColorTransform& DisplayObjectRenderer::colorTransformOf_(const ColorTransform& objectColorTransform) {
    tempColorTransform_->__copyFrom(objectColorTransform);
    tempColorTransform_->__combine(*__worldColorTransform);
    return *tempColorTransform_;
}

void DisplayObjectRenderer::__renderEvent(DisplayObject& object) {
    if (!object.__customRenderEvent || !object.__renderable) return;
    auto& event = *object.__customRenderEvent;
    event.allowSmoothing = __allowSmoothing;
    if (!event.objectMatrix) event.objectMatrix = runtime::make<Matrix>();
    event.objectMatrix->copyFrom(*object.__renderTransform);
    if (!event.objectColorTransform) event.objectColorTransform = runtime::make<ColorTransform>();
    event.objectColorTransform->__copyFrom(*object.__worldColorTransform);
    event.renderer = this;
    if (__type == "cairo") {
        event.type = "renderCairo";
    } else if (__type == "canvas") {
        event.type = "renderCanvas";
    } else if (__type == "dom") {
        event.type = (object.stage && object.__worldVisible) ? "renderDOM" : "clearDOM";
    } else {
        event.type = "renderOpenGL";
    }
    __setBlendMode(object.__worldBlendMode);
    __pushMaskObject(object);
    runtime::Ref<events::RenderEvent> held(&event);
    object.dispatchEvent(event);
    __popMaskObject(object);
}

bool DisplayObjectRenderer::updateGraphicsBitmap_(Graphics& graphics) {
    // The software rasteriser draws the recording into its own cache bitmap; a hardware renderer
    // lends it its smoothing, pixel ratio and world transform through a context-less software
    // renderer.
    auto* software = dynamic_cast<CairoRenderer*>(this);
    if (!software) {
        if (!graphicsRasteriser_) {
            graphicsRasteriser_ = runtime::make<CairoRenderer>(nullptr);
            graphicsRasteriser_->rasteriseFor_(this);
        }
        software = graphicsRasteriser_.get();
        software->__allowSmoothing = __allowSmoothing;
        software->__pixelRatio = __pixelRatio;
        software->__roundPixels = __roundPixels;
        software->__worldAlpha = __worldAlpha;
        software->__worldTransform = __worldTransform;
    }
    _internal::CairoGraphics::render(graphics, *software);
    graphics.__hardwareDirty = false;
    return graphics.__bitmap && graphics.__visible && graphics.__width >= 1 && graphics.__height >= 1;
}

void DisplayObjectRenderer::renderGraphics_(DisplayObject& object, Graphics& graphics) {
    if (!updateGraphicsBitmap_(graphics)) return;
    drawBitmapData_(*graphics.__bitmap, *graphics.__worldTransform, object.__worldAlpha, *object.__worldColorTransform,
                     object.__worldBlendMode, true, 2);
}

void DisplayObjectRenderer::renderDisplayObject_(DisplayObject& object) {
    if (object.__graphics) renderGraphics_(object, *object.__graphics);
}

void DisplayObjectRenderer::renderTextField_(text::TextField& field) {
    // Text is always rasterised in software into the field's own bitmap, redrawn only when the
    // field changed; both renderers then draw that bitmap (the hardware one uploads it only when
    // its version moved).
    _internal::CairoTextFieldRenderer software;
    software.__pixelRatio = __pixelRatio;
    software.__worldTransform = __worldTransform.get();
    software.rasterPixels = rasterPixels_();
    _internal::CairoTextField::render(field, software, field.__worldTransform.get());
    Graphics& graphics = *field.__graphics;
    graphics.__hardwareDirty = false;
    BitmapData* bitmap = graphics.__bitmap.get();
    if (!bitmap || !graphics.__visible) return;
    drawBitmapData_(*bitmap, *graphics.__worldTransform, field.__worldAlpha, *field.__worldColorTransform,
                     field.__worldBlendMode, true, 2);
}

void DisplayObjectRenderer::renderTilemap_(Tilemap& tilemap) {
    if (!tilemap.__group) return;
    auto transform = runtime::make<Matrix>();
    auto rect = runtime::make<Rectangle>();
    auto colorTransform = runtime::make<ColorTransform>();
    const std::function<void(TileContainer&, double)> walk = [&](TileContainer& group, double groupAlpha) {
        for (const auto& tile : group.__tiles) {
            if (!tile || !tile->__visible) continue;
            const double alpha = groupAlpha * (tilemap.tileAlphaEnabled ? tile->__alpha : 1.0);
            if (alpha <= 0) continue;
            if (auto* container = dynamic_cast<TileContainer*>(tile.get())) {
                walk(*container, alpha);
                continue;
            }
            Tileset* tileset = tile->__findTileset();
            if (!tileset) tileset = tilemap.__tileset.get();
            if (!tileset || !tileset->__bitmapData) continue;
            tile->__findTileRect(*rect);
            if (rect->width <= 0 || rect->height <= 0) continue;
            transform->setTo(1, 0, 0, 1, -tile->__originX, -tile->__originY);
            transform->concat(*tile->__getWorldTransform());
            transform->concat(*tilemap.__renderTransform);
            colorTransform->__copyFrom(*tilemap.__worldColorTransform);
            if (tilemap.tileColorTransformEnabled && tile->__colorTransform)
                colorTransform->__combine(*tile->__colorTransform);
            const auto blend = (tilemap.tileBlendModeEnabled && tile->__blendMode) ? tile->__blendMode
                                                                                    : tilemap.__worldBlendMode;
            drawBitmapData_(*tileset->__bitmapData, *transform, tilemap.__worldAlpha * alpha, *colorTransform, blend,
                             tilemap.smoothing, 2, rect.get());
        }
    };
    walk(*tilemap.__group, 1.0);
}

void DisplayObjectRenderer::__renderDrawable(IBitmapDrawable* drawable) {
    if (!drawable) return;
    switch (drawable->__drawableType) {
        case DrawableType::BITMAP_DATA: {
            auto* bitmapDataDrawn = drawableAs<BitmapData>(drawable);
            if (!bitmapDataDrawn) return;
            auto& bitmapData = *bitmapDataDrawn;
            if (!bitmapData.drawable_()) return;
            const Matrix identity;
            drawBitmapData_(bitmapData, bitmapData.__renderTransform ? *bitmapData.__renderTransform : identity, 1,
                             ColorTransform(), std::nullopt, __allowSmoothing, 2);
            return;
        }
        case DrawableType::BITMAP: {
            auto* bitmapDrawn = drawableAs<Bitmap>(drawable);
            if (!bitmapDrawn) return;
            auto& bitmap = *bitmapDrawn;
            if (!bitmap.__renderable || bitmap.__worldAlpha <= 0) return;
            if (drawFromCache_(bitmap)) {
                __renderEvent(bitmap);
                return;
            }
            if (bitmap.__bitmapData && bitmap.__bitmapData->drawable_()) {
                __pushMaskObject(bitmap);
                drawBitmapData_(*bitmap.__bitmapData, *bitmap.__renderTransform, bitmap.__worldAlpha,
                                 *bitmap.__worldColorTransform, bitmap.__worldBlendMode, bitmap.smoothing,
                                 bitmap.pixelSnapping);
                __popMaskObject(bitmap);
            }
            bitmap.pixelsDrawn_();
            __renderEvent(bitmap);
            return;
        }
        case DrawableType::SHAPE:
        case DrawableType::SPRITE:
        case DrawableType::STAGE: {
            auto* objectDrawn = drawableAs<DisplayObject>(drawable);
            if (!objectDrawn) return;
            auto& object = *objectDrawn;
            const bool stage = drawable->__drawableType == DrawableType::STAGE;
            if (!stage && (!object.__renderable || object.__worldAlpha <= 0)) return;
            if (object.__mask && (object.__mask->get_width() <= 0 || object.__mask->get_height() <= 0)) return;
            // The stage is the frame itself; everything else may stand in through its cache.
            if (!stage && drawFromCache_(object)) {
                __renderEvent(object);
                return;
            }
            __pushMaskObject(object);
            renderDisplayObject_(object);
            if (object.__children) {
                // Held: a render listener may change the child list. Each depth of the walk keeps
                // one list whose storage outlives the frame, so a steady frame copies without
                // allocating; the deque keeps outer lists in place while deeper ones are added.
                if (walkDepth_ == heldChildren_.size()) heldChildren_.emplace_back();
                auto& children = heldChildren_[walkDepth_];
                children.assign(object.__children->begin(), object.__children->end());
                struct Depth {
                    DisplayObjectRenderer& renderer;
                    std::vector<runtime::Ref<DisplayObject>>& held;
                    ~Depth() {
                        --renderer.walkDepth_;
                        // Nothing drawn stays alive through the renderer.
                        held.clear();
                    }
                } depth{*this, children};
                ++walkDepth_;
                for (const auto& child : children) {
                    if (!child) continue;
                    __renderDrawable(child.get());
                    // Drawn: a later change below it must mark its ancestors again.
                    child->__renderDirty = false;
                }
            }
            __popMaskObject(object);
            __renderEvent(object);
            object.__renderDirty = false;
            return;
        }
        case DrawableType::SIMPLE_BUTTON: {
            auto* buttonDrawn = drawableAs<SimpleButton>(drawable);
            if (!buttonDrawn) return;
            auto& button = *buttonDrawn;
            if (!button.__renderable || button.__worldAlpha <= 0 || !button.__currentState) return;
            __pushMaskObject(button);
            __renderDrawable(button.__currentState.get());
            __popMaskObject(button);
            __renderEvent(button);
            return;
        }
        case DrawableType::TILEMAP: {
            auto* tilemapDrawn = drawableAs<Tilemap>(drawable);
            if (!tilemapDrawn) return;
            auto& tilemap = *tilemapDrawn;
            if (!tilemap.__renderable || tilemap.__worldAlpha <= 0) return;
            if (drawFromCache_(tilemap)) {
                __renderEvent(tilemap);
                return;
            }
            __pushMaskObject(tilemap);
            renderTilemap_(tilemap);
            __popMaskObject(tilemap);
            __renderEvent(tilemap);
            return;
        }
        case DrawableType::TEXT_FIELD: {
            auto* fieldDrawn = drawableAs<text::TextField>(drawable);
            if (!fieldDrawn) return;
            auto& field = *fieldDrawn;
            if (!field.__renderable || field.__worldAlpha <= 0) return;
            if (drawFromCache_(field)) {
                __renderEvent(field);
                return;
            }
            __pushMaskObject(field);
            renderTextField_(field);
            __popMaskObject(field);
            __renderEvent(field);
            field.__renderDirty = false;
            return;
        }
        default:
            // Display objects that draw nothing themselves; video has no renderer here.
            if (auto* object = dynamic_cast<DisplayObject*>(drawable)) __renderEvent(*object);
            return;
    }
}

}  // namespace heron::display

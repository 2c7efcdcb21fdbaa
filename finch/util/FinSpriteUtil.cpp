#include "finch/util/FinSpriteUtil.h"

#include <algorithm>
#include <optional>

#include "finch/FinSprite.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::util {

using runtime::DynamicObject;
using runtime::Value;

runtime::Ref<heron::display::Sprite> FinSpriteUtil::heronGfxSprite;
heron::display::Graphics* FinSpriteUtil::heronGfx = nullptr;

// Holds the canvas past the static fields' release; reachable, so never reported as a leak.
runtime::Ref<heron::display::Sprite>* keepCanvas_ = nullptr;

namespace {

// Made on first use rather than during static initialisation: a display object needs the display
// layer's own statics, which other units set up in an order of their own.
void ensureCanvas() {
    if (FinSpriteUtil::heronGfxSprite) return;
    FinSpriteUtil::heronGfxSprite = runtime::make<heron::display::Sprite>();
    FinSpriteUtil::heronGfx = &FinSpriteUtil::heronGfxSprite->get_graphics();
    // Lives to the end of the program: released at exit, its surfaces would reach native records
    // that are already gone.
    keepCanvas_ = new runtime::Ref<heron::display::Sprite>(FinSpriteUtil::heronGfxSprite);
}

// A display-layer choice (joint, cap, scale mode, blend mode) held as a number or an enum value.
std::optional<int32_t> choice(const Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.isEnum()) return static_cast<int32_t>(v.asEnum()->index);
    return v.toInt32();
}

}  // namespace

FinSprite* FinSpriteUtil::drawCircle(FinSprite& sprite, double x, double y, double radius, uint32_t fillColor,
                                     DynamicObject* lineStyle, DynamicObject* drawStyle) {
    // Nothing to draw into: the sprite stays as it is, its styles untouched.
    if (!sprite.get_pixels()) return &sprite;
    if (x == -1) x = sprite.frameWidth * 0.5;
    if (y == -1) y = sprite.frameHeight * 0.5;
    if (radius < 1) radius = std::min(sprite.frameWidth, sprite.frameHeight) * 0.5;
    ensureCanvas();
    if (!heronGfx) runtime::throwNullReference();
    heronGfx->clear();
    if (lineStyle) {
        const Value colorValue = lineStyle->get("color");
        const uint32_t color = colorValue.isNull() ? 0xFF000000u : static_cast<uint32_t>(colorValue.toInt32());
        if (lineStyle->get("thickness").isNull()) lineStyle->set("thickness", Value(1));
        if (lineStyle->get("pixelHinting").isNull()) lineStyle->set("pixelHinting", Value(false));
        if (lineStyle->get("miterLimit").isNull()) lineStyle->set("miterLimit", Value(3));
        heronGfx->lineStyle(lineStyle->get("thickness").toFloat(), static_cast<int32_t>(color & 0xFFFFFF),
                            ((color >> 24) & 0xFF) / 255.0, lineStyle->get("pixelHinting").toBool(),
                            choice(lineStyle->get("scaleMode")).value_or(2), choice(lineStyle->get("capsStyle")).value_or(1),
                            choice(lineStyle->get("jointStyle")).value_or(2), lineStyle->get("miterLimit").toFloat());
    }
    if (fillColor != 0) heronGfx->beginFill(static_cast<int32_t>(fillColor & 0xFFFFFF), ((fillColor >> 24) & 0xFF) / 255.0);
    heronGfx->drawCircle(x, y, radius);
    heronGfx->endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

FinSprite* FinSpriteUtil::updateSpriteGraphic(FinSprite& sprite, DynamicObject* drawStyle) {
    if (!sprite.get_pixels()) return &sprite;
    ensureCanvas();
    if (!drawStyle) {
        // The default style has only its smoothing, off, and nobody to see it written back: an
        // explosion's discs draw without making one.
        sprite.get_pixels()->draw(heronGfxSprite.get(), nullptr, nullptr, std::nullopt, nullptr, false);
        sprite.dirty = true;
        return &sprite;
    }
    runtime::Ref<DynamicObject> style(drawStyle);
    if (style->get("smoothing").isNull()) style->set("smoothing", Value(false));
    const runtime::Ref<heron::geom::Matrix> matrix = style->get("matrix").as<heron::geom::Matrix>();
    const runtime::Ref<heron::geom::ColorTransform> transform = style->get("colorTransform").as<heron::geom::ColorTransform>();
    const runtime::Ref<heron::geom::Rectangle> clip = style->get("clipRect").as<heron::geom::Rectangle>();
    sprite.get_pixels()->draw(heronGfxSprite.get(), matrix.get(), transform.get(), choice(style->get("blendMode")),
                              clip.get(), style->get("smoothing").toBool());
    sprite.dirty = true;
    return &sprite;
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinSpriteUtil, "finch.util.FinSpriteUtil", runtime::Object) {
    using finch::FinSprite;
    using finch::util::FinSpriteUtil;
    using runtime::Args;
    using runtime::Value;
    // Both read as made already, as they would be had the canvas been made at start-up. A canvas
    // written by name is kept alive here: the field itself is a plain pointer.
    c.staticField(
        "heronGfxSprite",
        [] {
            finch::util::ensureCanvas();
            return Value(FinSpriteUtil::heronGfxSprite);
        },
        [](const Value& v) {
            finch::util::ensureCanvas();
            FinSpriteUtil::heronGfxSprite = v.as<heron::display::Sprite>();
        });
    c.staticField(
        "heronGfx",
        [] {
            finch::util::ensureCanvas();
            return Value(FinSpriteUtil::heronGfx);
        },
        [](const Value& v) {
            finch::util::ensureCanvas();
            static auto* written = new runtime::Ref<heron::display::Graphics>();
            *written = v.as<heron::display::Graphics>();
            FinSpriteUtil::heronGfx = written->get();
        });
    // A sprite, as the runtime's casts and member accesses would demand one.
    const auto sprite = [](Args a) { return runtime::arg<runtime::Ref<FinSprite>>(a, 0); };
    c.staticMethod("drawCircle", 7, [sprite](Args a) -> Value {
        runtime::Ref<FinSprite> s = sprite(a);
        FinSpriteUtil::drawCircle(*s, runtime::argOr(a, 1, -1.0), runtime::argOr(a, 2, -1.0), runtime::argOr(a, 3, -1.0),
                                  runtime::argOr<uint32_t>(a, 4, 0xFFFFFFFFu), runtime::argOr(a, 5, Value()).asAnonymous(),
                                  runtime::argOr(a, 6, Value()).asAnonymous());
        return Value(s);
    });
    c.staticMethod("updateSpriteGraphic", 2, [sprite](Args a) -> Value {
        runtime::Ref<FinSprite> s = sprite(a);
        FinSpriteUtil::updateSpriteGraphic(*s, runtime::argOr(a, 1, Value()).asAnonymous());
        return Value(s);
    });
}

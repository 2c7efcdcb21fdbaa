#include "finch/text/FinText.h"

#include <algorithm>
#include <cmath>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinFramesCollection.h"
#include "finch/system/FinAssets.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/text/FinTextAlign.h"
#include "finch/text/FinTextFormat.h"
#include "finch/text/_FinText/FinTextFormatRange.h"
#include "finch/util/FinDestroyUtil.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/Font.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"
#include "runtime/Limits.h"
#include "runtime/Utf.h"

namespace finch::text {

using heron::display::BitmapData;
using heron::text::TextField;
using heron::text::TextFormat;
using math::FinPoint;
using runtime::Ref;
using util::FinDestroyUtil;
using Style = FinTextBorderStyleIndex;

namespace {

// Two gutters of the field: the laid-out text height plus this is the graphic's height.
constexpr double kFinTextFieldSharpness = 100;

double finTextStyleArg(const FinTextBorderStyle& style, size_t i) {
    return style && i < style->args.size() ? style->args[i].toFloat() : 0.0;
}

// The larger of the two as the border rules take it: the first when they do not compare.
double finTextLarger(double a, double b) { return a < b ? b : a; }

}  // namespace

FinText::FinText(double nx, double ny, double nfieldWidth, const std::optional<std::string>& ntext, int32_t size,
                 bool embeddedFont)
    : FinSprite(nx, ny) {
    _graphicOffset = FinPoint::fromPool(0, 0);
    _shadowOffset = FinPoint::fromPool(1, 1);
    borderStyle = text::borderStyle(Style::NONE);

    // An empty field would lay out to no height; one space gives it the height of a line.
    const bool blank = !ntext || ntext->empty();
    set_text(blank ? std::string() : *ntext);
    const std::u16string shown = blank ? std::u16string(1, u' ') : runtime::utf::toUtf16(*ntext);

    textField = runtime::make<TextField>();
    textField->set_selectable(false);
    textField->set_multiline(true);
    textField->set_wordWrap(true);
    _defaultFormat = runtime::make<TextFormat>(std::nullopt, size, 0xFFFFFF);
    set_letterSpacing(0);
    set_font(system::FinAssets::FONT_DEFAULT);
    _formatAdjusted = runtime::make<TextFormat>();
    textField->set_defaultTextFormat(_defaultFormat);
    textField->set_text(shown);
    set_fieldWidth(nfieldWidth);
    textField->set_embedFonts(embeddedFont);
    textField->set_sharpness(kFinTextFieldSharpness);
    textField->set_height(shown.empty() ? 1 : 10);
    set_allowCollisions(FinObject::NONE);
    set_moves(false);
    drawFrame(true);
}

FinText::~FinText() = default;

// ---- properties

void FinText::refreshDefaultFormat_() {
    textField->set_defaultTextFormat(_defaultFormat);
    textField->setTextFormat(_defaultFormat);
    _regen = true;
}

bool FinText::hasBorder_() const { return !isBorderStyle(borderStyle, Style::NONE); }

std::optional<std::string> FinText::set_text(const std::optional<std::string>& value) {
    text = value.value_or(std::string());
    if (textField) {
        const std::u16string before = textField->get_text();
        textField->set_text(runtime::utf::toUtf16(text));
        if (textField->get_text() != before) _regen = true;
    }
    return value;
}

std::optional<std::string> FinText::set_font(const std::optional<std::string>& value) {
    textField->set_embedFonts(true);
    if (!value) {
        _defaultFormat->font = system::FinAssets::FONT_DEFAULT;
    } else if (FinG::assets->exists(*value, std::string("font"))) {
        // A font asset that cannot be fetched leaves its identifier as the name.
        const Ref<heron::text::Font> font = FinG::assets->getAssetUnsafe(*value, std::string("font"), true)
                                                .as<heron::text::Font>();
        _defaultFormat->font = font ? font->name : *value;
    } else {
        _defaultFormat->font = *value;
    }
    refreshDefaultFormat_();
    _font = _defaultFormat->font;
    return _font;
}

std::optional<std::string> FinText::set_systemFont(const std::optional<std::string>& value) {
    textField->set_embedFonts(false);
    _defaultFormat->font = value;
    refreshDefaultFormat_();
    return value;
}

int32_t FinText::set_size(int32_t value) {
    _defaultFormat->size = value;
    refreshDefaultFormat_();
    return value;
}

double FinText::set_letterSpacing(double value) {
    _defaultFormat->letterSpacing = value;
    refreshDefaultFormat_();
    return value;
}

std::optional<std::string> FinText::set_alignment(const std::optional<std::string>& value) {
    _defaultFormat->align = FinTextAlign::toHeron(value);
    refreshDefaultFormat_();
    return value;
}

uint32_t FinText::set_color(uint32_t value) {
    const auto rgb = static_cast<int32_t>(value & 0xFFFFFF);
    if (_defaultFormat->color && *_defaultFormat->color == rgb) return value;
    _defaultFormat->color = rgb;
    color = value;
    refreshDefaultFormat_();
    return value;
}

bool FinText::set_wordWrap(bool value) {
    if (value != textField->get_wordWrap()) {
        textField->set_wordWrap(value);
        _regen = true;
    }
    return value;
}

bool FinText::set_autoSize(bool value) {
    if (textField) {
        textField->set_autoSize(value ? 1 : 2);
        _regen = true;
    }
    return value;
}

bool FinText::get_autoSize() const { return textField && textField->get_autoSize() != 2; }

double FinText::set_fieldWidth(double value) {
    if (!textField) return value;
    if (value <= 0) {
        if (textField->get_wordWrap()) textField->set_wordWrap(false);
        textField->set_autoSize(1);
        _autoHeight = true;
    } else {
        // Also a width that is not a number: the field keeps what it is given.
        textField->set_autoSize(2);
        if (!textField->get_wordWrap()) textField->set_wordWrap(true);
        textField->set_width(value);
    }
    _regen = true;
    return value;
}

double FinText::get_fieldWidth() const { return textField ? textField->get_width() : 0; }

double FinText::get_fieldHeight() const { return textField ? textField->get_height() : 0; }

FinTextBorderStyle FinText::set_borderStyle(const FinTextBorderStyle& value) {
    if (value != borderStyle) _regen = true;
    borderStyle = value;
    return value;
}

uint32_t FinText::set_borderColor(uint32_t value) {
    if (value != borderColor && hasBorder_()) _regen = true;
    borderColor = value;
    _hasBorderAlpha = hasAlphaBelowOpaque_(value);
    return value;
}

double FinText::set_borderSize(double value) {
    if (value != borderSize && hasBorder_()) _regen = true;
    borderSize = value;
    return value;
}

double FinText::set_borderQuality(double value) {
    if (value < 0) value = 0;
    else if (value > 1) value = 1;
    if (value != borderQuality && hasBorder_()) _regen = true;
    borderQuality = value;
    return value;
}

FinText* FinText::setFormat(const std::optional<std::string>& font, int32_t size, uint32_t ncolor,
                            const std::optional<std::string>& alignment, FinTextBorderStyle nborderStyle,
                            uint32_t nborderColor, bool embeddedFont) {
    if (!nborderStyle) nborderStyle = text::borderStyle(Style::NONE);
    if (embeddedFont) {
        set_font(font);
    } else if (font) {
        set_systemFont(font);
    }
    set_size(size);
    set_color(ncolor);
    if (alignment) set_alignment(alignment);

    const bool bordered = !isBorderStyle(nborderStyle, Style::NONE);
    if (nborderStyle != borderStyle) _regen = true;
    borderStyle = nborderStyle;
    if (nborderColor != borderColor && bordered) _regen = true;
    borderColor = nborderColor;
    _hasBorderAlpha = hasAlphaBelowOpaque_(nborderColor);
    if (borderSize != 1 && bordered) _regen = true;
    borderSize = 1;
    if (borderQuality != 1 && bordered) _regen = true;
    borderQuality = 1;

    refreshDefaultFormat_();
    return this;
}

// ---- regeneration

void FinText::regenGraphic() {
    if (!textField || !_regen) return;

    const int32_t oldWidth = graphic ? graphic->width : 0;
    const int32_t oldHeight = graphic ? graphic->height : VERTICAL_GUTTER;

    const double textHeight = textField->get_textHeight();
    const double plainWidth = textField->get_width();
    const double plainHeight = _autoHeight ? textHeight + VERTICAL_GUTTER : textField->get_height();

    double growX = 0;
    double growY = 0;
    const double b = borderSize;
    if (isBorderStyle(borderStyle, Style::SHADOW)) {
        if (_shadowOffset->x == 1 && _shadowOffset->y == 1) {
            growX = growY = std::abs(b);
        } else {
            growX = std::abs(_shadowOffset->x);
            growY = std::abs(_shadowOffset->y);
        }
    } else if (isBorderStyle(borderStyle, Style::SHADOW_XY)) {
        growX = std::abs(finTextStyleArg(borderStyle, 0));
        growY = std::abs(finTextStyleArg(borderStyle, 1));
    } else if (isBorderStyle(borderStyle, Style::OUTLINE) || isBorderStyle(borderStyle, Style::OUTLINE_FAST)) {
        growX = growY = 2 * std::abs(b);
    }

    int32_t newWidth = runtime::toInt32(std::ceil(plainWidth + growX));
    int32_t newHeight = runtime::toInt32(std::ceil(plainHeight + growY));
    // A text larger than a bitmap can be is drawn as far as one reaches, from its top left: the
    // rest lies far past the game's screen.
    {
        using runtime::native::image_limit::Fit;
        const auto held = runtime::native::image_limit::fit(newWidth, newHeight, Fit::Crop);
        newWidth = static_cast<int32_t>(held.width);
        newHeight = static_cast<int32_t>(held.height);
    }

    // Without a graphic there is nothing to clear, whatever the text's height: make one.
    if (!graphic || (textHeight != 0 && (newWidth != oldWidth || newHeight != oldHeight))) {
        const std::string key = FinG::bitmap->getUniqueKey(std::string("text"));
        makeGraphic(newWidth, newHeight, 0x00000000, false, key);
        // The hitbox leaves the border out.
        set_width(std::ceil(plainWidth));
        set_height(std::ceil(plainHeight));
        if (_hasBorderAlpha && graphic) _borderPixels = graphic->bitmap->clone();
        if (_autoHeight) textField->set_height(newHeight);
        _heronRect->setTo(0, 0, newWidth, newHeight);
    } else {
        graphic->bitmap->fillRect(_heronRect.get(), 0x00000000);
        if (_hasBorderAlpha) {
            // A buffer left from a graphic of another size would clip the border.
            if (!_borderPixels || _borderPixels->width != frameWidth || _borderPixels->height != frameHeight) {
                _borderPixels = runtime::make<BitmapData>(frameWidth, frameHeight, true, 0x00000000);
            } else {
                _borderPixels->fillRect(_heronRect.get(), 0x00000000);
            }
        }
    }

    if (textField && graphic) {
        copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
        _matrix->identity();
        applyBorderStyle();
        if (_hasBorderAlpha) {
            if (!_borderColorTransform) _borderColorTransform = runtime::make<heron::geom::ColorTransform>();
            _borderColorTransform->alphaMultiplier = ((borderColor >> 24) & 0xFF) / 255.0;
            _borderPixels->colorTransform(*_borderPixels->rect, *_borderColorTransform);
            graphic->bitmap->draw(_borderPixels.get(), nullptr, nullptr, std::nullopt, nullptr, false);
        }
        applyFormats(*_formatAdjusted, false);
        drawTextFieldTo(*graphic->bitmap);
    }

    _regen = false;
    set_frame(frame);
}

void FinText::drawBorderCopy_() {
    BitmapData* target = _hasBorderAlpha ? _borderPixels.get() : graphic->bitmap.get();
    drawTextFieldTo(*target);
}

void FinText::applyBorderStyle() {
    const double b = borderSize;
    const double q = borderQuality;
    const double sx = _shadowOffset->x;
    const double sy = _shadowOffset->y;
    const bool unitShadow = sx == 1 && sy == 1;
    const double ox = finTextStyleArg(borderStyle, 0);
    const double oy = finTextStyleArg(borderStyle, 1);

    const bool shadow = isBorderStyle(borderStyle, Style::SHADOW);
    const bool shadowXY = isBorderStyle(borderStyle, Style::SHADOW_XY);
    const bool outline = isBorderStyle(borderStyle, Style::OUTLINE);
    const bool outlineFast = isBorderStyle(borderStyle, Style::OUTLINE_FAST);

    if (shadow && unitShadow) {
        _graphicOffset->set(b < 0 ? -b : 0, b < 0 ? -b : 0);
    } else if (shadow) {
        _graphicOffset->set(std::max(sx, 0.0), std::max(sy, 0.0));
    } else if (shadowXY) {
        _graphicOffset->set(ox < 0 ? -ox : 0, oy < 0 ? -oy : 0);
    } else if (outline || outlineFast) {
        _graphicOffset->set(b < 0 ? -b : 0, b < 0 ? -b : 0);
    } else {
        _graphicOffset->set(0, 0);
    }
    _matrix->translate(_graphicOffset->x, _graphicOffset->y);
    const double originX = _matrix->tx;
    const double originY = _matrix->ty;
    auto backToOrigin = [&] {
        _matrix->tx = originX;
        _matrix->ty = originY;
    };

    if (!shadow && !shadowXY && !outline && !outlineFast) return;
    applyFormats(*_formatAdjusted, true);
    // Each pass draws the whole text again: the passes that a border's size and quality written
    // by name make meet the iteration limit.
    const auto passes = [](int32_t n) {
        return static_cast<int32_t>(runtime::limits::within(n, runtime::limits::MaxIterations, "Text border passes"));
    };

    if (shadow && unitShadow) {
        const int32_t n = passes(q < 1 ? 1 : runtime::toInt32(std::abs(b) * q));
        for (int32_t i = n; i >= 1; --i) {
            _matrix->translate(b / n * i, b / n * i);
            drawBorderCopy_();
            backToOrigin();
        }
    } else if (shadow) {
        const int32_t n = passes(q < 1 ? 1 : runtime::toInt32(std::abs(b) * q));
        if (n >= 1) {
            const double d = b / n;
            for (int32_t i = 0; i < n; ++i) {
                _matrix->translate(d, d);
                drawBorderCopy_();
            }
        }
        _matrix->translate(-(b * sx), -(b * sy));
    } else if (shadowXY) {
        // With no positive offset the larger signed one would leave no copy at all: the shadow
        // then steps as far as its longer offset reaches.
        const double size = (ox > 0 || oy > 0) ? finTextLarger(ox, oy) : finTextLarger(std::abs(ox), std::abs(oy));
        const int32_t n = passes(q < 1 ? 1 : runtime::toInt32(size * q));
        for (int32_t i = n; i >= 1; --i) {
            _matrix->translate(ox / n * i, oy / n * i);
            drawBorderCopy_();
            backToOrigin();
        }
    } else if (outline) {
        const int32_t n = passes(std::max(1, runtime::toInt32(q * b)));
        for (int32_t i = n; i >= 1; --i) {
            const double d = b / n * i;
            _matrix->translate(-d, -d);
            drawBorderCopy_();
            _matrix->translate(d, 0);
            drawBorderCopy_();
            _matrix->translate(d, 0);
            drawBorderCopy_();
            _matrix->translate(0, d);
            drawBorderCopy_();
            _matrix->translate(0, d);
            drawBorderCopy_();
            _matrix->translate(-d, 0);
            drawBorderCopy_();
            _matrix->translate(-d, 0);
            drawBorderCopy_();
            _matrix->translate(0, -d);
            drawBorderCopy_();
            _matrix->translate(d, 0);
        }
    } else {
        const int32_t n = passes(std::max(1, runtime::toInt32(q * b)));
        for (int32_t i = n; i >= 1; --i) {
            const double d = b / n * i;
            _matrix->translate(-d, -d);
            drawBorderCopy_();
            _matrix->translate(2 * d, 0);
            drawBorderCopy_();
            _matrix->translate(0, 2 * d);
            drawBorderCopy_();
            _matrix->translate(-2 * d, 0);
            drawBorderCopy_();
            _matrix->translate(d, -d);
        }
    }
}

void FinText::applyFormats(TextFormat& target, bool useBorderColor) {
    copyTextFormat(*_defaultFormat, target, false);
    if (useBorderColor) {
        target.color = static_cast<int32_t>(borderColor & 0xFFFFFF);
    } else {
        target.color = _defaultFormat->color;
    }
    const Ref<TextFormat> shared(&target);
    textField->setTextFormat(shared);
    // The list may be replaced by name while formats are applied: its length is read each time.
    for (size_t i = 0; i < _formatRanges.size(); ++i) {
        const Ref<_FinText::FinTextFormatRange> range = _formatRanges[i];
        if (!range || !range->range || !range->format) continue;
        const auto length = static_cast<int32_t>(textField->get_text().size());
        if (range->range->start > length - 1) break;
        const TextFormat* own = range->format->format.get();
        if (own) copyTextFormat(*own, target, false);
        if (useBorderColor) {
            target.color = static_cast<int32_t>(range->format->borderColor & 0xFFFFFF);
        } else {
            target.color = own ? own->color : std::nullopt;
        }
        textField->setTextFormat(shared, range->range->start, std::min(range->range->end, length));
    }
}

void FinText::copyTextFormat(const TextFormat& from, TextFormat& to, bool withAlign) {
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.underline = from.underline;
    to.size = from.size;
    to.color = from.color;
    to.leading = from.leading;
    if (withAlign) to.align = from.align;
}

void FinText::drawTextFieldTo(BitmapData& bitmap) {
    _matrix->translate(-1, -1);
    bitmap.draw(textField.get(), _matrix.get(), nullptr, std::nullopt, nullptr, false);
    _matrix->translate(1, 1);
}

// ---- framework hooks

void FinText::draw() {
    regenGraphic();
    FinSprite::draw();
}

void FinText::calcFrame(bool alsoInTileMode) {
    if (!textField || (FinG::renderTile && !alsoInTileMode)) return;
    regenGraphic();
    FinSprite::calcFrame(alsoInTileMode);
}

void FinText::drawFrame(bool force) {
    _regen = _regen || force;
    FinSprite::drawFrame(_regen);
}

double FinText::get_width() {
    regenGraphic();
    return FinSprite::get_width();
}

double FinText::get_height() {
    regenGraphic();
    return FinSprite::get_height();
}

void FinText::updateHitbox() {
    regenGraphic();
    FinSprite::updateHitbox();
}

Ref<math::FinRect> FinText::getScreenBounds(Ref<math::FinRect> result, FinCamera* camera) {
    regenGraphic();
    return FinSprite::getScreenBounds(std::move(result), camera);
}

void FinText::drawSimple(FinCamera& camera) {
    placeForCopy_(camera, _graphicOffset->x, _graphicOffset->y);
    camera.copyPixels(_frame.get(), framePixels.get(), _heronRect.get(), *_heronPoint, colorTransform.get(), blend,
                      antialiasing, nullptr);
}

void FinText::drawComplex(FinCamera& camera) {
    prepareDrawMatrix_(*_frame, camera, _graphicOffset->x, _graphicOffset->y);
    camera.drawPixels(_frame.get(), framePixels.get(), *_matrix, colorTransform.get(), blend, antialiasing,
                      shader.get());
}

void FinText::updateColorTransform() {
    if (!colorTransform) colorTransform = runtime::make<heron::geom::ColorTransform>();
    // The text colour lives in the format: only the sprite's alpha is applied here.
    if (alpha != 1) {
        colorTransform->alphaMultiplier = alpha;
        useColorTransform = true;
    } else {
        colorTransform->alphaMultiplier = 1;
        useColorTransform = false;
    }
    dirty = true;
}

graphics::FinGraphic* FinText::set_graphic(const Ref<graphics::FinGraphic>& value) {
    const Ref<graphics::FinGraphic> old = graphic;
    FinSprite::set_graphic(value);
    FinG::bitmap->removeIfNoUse(old);
    return value.get();
}

graphics::frames::FinFramesCollection* FinText::set_frames(const Ref<graphics::frames::FinFramesCollection>& collection) {
    FinSprite::set_frames(collection);
    _regen = false;
    return collection.get();
}

void FinText::destroy() {
    textField = nullptr;
    _font.reset();
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    _shadowOffset = FinDestroyUtil::put(_shadowOffset);
    _graphicOffset = FinDestroyUtil::put(_graphicOffset);
    FinSprite::destroy();
}

}  // namespace finch::text

RUNTIME_REGISTER_CLASS(finch::text::FinText, "finch.text.FinText", finch::FinSprite) {
    using finch::text::FinText;
    using finch::text::FinTextBorderStyle;
    using runtime::Args;
    using runtime::Value;
    using OptString = std::optional<std::string>;
    c.field("text", &FinText::text).property("text", nullptr, &FinText::set_text);
    c.field("borderStyle", &FinText::borderStyle).property("borderStyle", nullptr, &FinText::set_borderStyle);
    c.enumeration("borderStyle", finch::text::finTextBorderStyleEnum);
    c.field("borderColor", &FinText::borderColor).property("borderColor", nullptr, &FinText::set_borderColor);
    c.field("borderSize", &FinText::borderSize).property("borderSize", nullptr, &FinText::set_borderSize);
    c.field("borderQuality", &FinText::borderQuality).property("borderQuality", nullptr, &FinText::set_borderQuality);
    c.field("textField", &FinText::textField).field("_autoHeight", &FinText::_autoHeight);
    c.field("_shadowOffset", &FinText::_shadowOffset).field("_graphicOffset", &FinText::_graphicOffset);
    c.field("_defaultFormat", &FinText::_defaultFormat).field("_formatAdjusted", &FinText::_formatAdjusted);
    c.field("_formatRanges", &FinText::_formatRanges).field("_font", &FinText::_font);
    c.field("_regen", &FinText::_regen).field("_borderPixels", &FinText::_borderPixels);
    c.field("_borderColorTransform", &FinText::_borderColorTransform);
    c.field("_hasBorderAlpha", &FinText::_hasBorderAlpha);
    c.property("font", nullptr, &FinText::set_font);
    c.property("systemFont", nullptr, &FinText::set_systemFont);
    c.property("size", nullptr, &FinText::set_size);
    c.property("letterSpacing", nullptr, &FinText::set_letterSpacing);
    c.property("alignment", nullptr, &FinText::set_alignment);
    c.property("wordWrap", nullptr, &FinText::set_wordWrap);
    c.property("autoSize", &FinText::get_autoSize, &FinText::set_autoSize);
    c.property("fieldWidth", &FinText::get_fieldWidth, &FinText::set_fieldWidth);
    c.property("fieldHeight", &FinText::get_fieldHeight, nullptr);
    c.method("regenGraphic", &FinText::regenGraphic).method("applyBorderStyle", &FinText::applyBorderStyle);
    c.method("setFormat", 7, [](FinText& t, Args a) -> Value {
        return Value(runtime::Ref<FinText>(t.setFormat(
            runtime::arg<OptString>(a, 0), runtime::argOr(a, 1, 8), runtime::argOr(a, 2, 0xFFFFFFFFu),
            runtime::arg<OptString>(a, 3), runtime::argOr<FinTextBorderStyle>(a, 4, nullptr), runtime::argOr(a, 5, 0u),
            runtime::argOr(a, 6, true))));
    });
    c.constructor([](Args a) {
        return runtime::make<FinText>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                      runtime::arg<OptString>(a, 3), runtime::argOr(a, 4, 8), runtime::argOr(a, 5, true));
    });
}

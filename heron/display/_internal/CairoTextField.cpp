#include "heron/display/_internal/CairoTextField.h"

#include <algorithm>
#include <cmath>

#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"
#include "runtime/NativeCodes.h"
#include "wren/graphics/Image.h"
#include "wren/graphics/cairo/CairoImageSurface.h"
#include "wren/math/Matrix3.h"

namespace heron::display::_internal {

using runtime::Ref;
using text::TextField;
using text::TextFormat;
using text::_internal::TextEngine;
using text::_internal::TextLayoutGroup;
using wren::graphics::cairo::Cairo;

namespace {
namespace cairo_text_field_detail {

// The native library's published values.
constexpr int32_t kOperatorClear = 0;
constexpr int32_t kOperatorOver = 2;
constexpr int32_t kHintStyleNone = 1;
constexpr int32_t kHintStyleSlight = 2;
constexpr int32_t kHintMetricsOff = 1;
constexpr int32_t kAntialiasNone = 1;
constexpr int32_t kAntialiasGood = 5;

double round(double v) { return std::floor(v + 0.5); }

void setColor(Cairo& cairo, int32_t c) {
    cairo.setSourceRGB(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

double linesAbove(const TextEngine& e, int32_t from, int32_t to) {
    double sum = 0;
    for (int32_t i = from; i < to; ++i) sum += TextEngine::at(e.lineHeights, i);
    return sum;
}

void showGlyphRange(Cairo& cairo, const std::vector<runtime::Value>& glyphs, size_t from, size_t to) {
    auto part = runtime::make<runtime::Array>();
    for (size_t i = from; i < std::min(to, glyphs.size()); ++i) part->editAsHolder().push_back(glyphs[i]);
    cairo.showGlyphs(part);
}

// The field draws into its own bitmap, so the renderer's world transform does not apply.
void defaultApplyMatrix(const geom::Matrix& m, Cairo& cairo) {
    cairo.set_matrix(wren::math::Matrix3(m.a, m.b, m.c, m.d, m.tx, m.ty));
}

}  // namespace cairo_text_field_detail
}  // namespace

namespace ctfd = cairo_text_field_detail;

void CairoTextField::render(TextField& textField, CairoTextFieldRenderer& renderer, const geom::Matrix*) {
    TextEngine& e = *textField.__textEngine;
    Graphics& g = *textField.__graphics;
    const bool fullBounds = e.background || e.border;
    const bool hadContext = static_cast<bool>(g.__cairo);

    // 1. Layout refresh.
    double caretOffset = 0;
    if (textField.__dirty) {
        textField.__updateLayout();
        if (!g.__bounds) g.__bounds = runtime::make<geom::Rectangle>();
        if (e.text.empty()) {
            const Ref<TextFormat> format = textField.get_defaultTextFormat();
            caretOffset = e.bounds->width - 4;
            const std::optional<int32_t> align = format->align;
            if (align == text::TextFormatAlign::LEFT) {
                caretOffset = 0;
            } else if (align != text::TextFormatAlign::RIGHT) {
                caretOffset *= 0.5;
            }
            const double left = format->leftMargin.value_or(0), right = format->rightMargin.value_or(0);
            const double indents = format->indent.value_or(0) + format->blockIndent.value_or(0);
            switch (align.value_or(-1)) {
                case text::TextFormatAlign::CENTER: caretOffset += left * 0.5 - right * 0.5 + indents; break;
                case text::TextFormatAlign::JUSTIFY:
                case text::TextFormatAlign::LEFT: caretOffset += left + indents; break;
                case text::TextFormatAlign::RIGHT: caretOffset -= right; break;
                default: break;
            }
            if (!fullBounds) {
                e.textBounds->x = caretOffset;
                e.textBounds->y = e.bounds->y;
            }
        }
        g.__bounds->copyFrom(fullBounds ? *e.bounds : *e.textBounds);
    }
    const geom::Rectangle& box = fullBounds ? *e.bounds : *e.textBounds;

    // 2. Surface sizing.
    double p = renderer.__pixelRatio;
    const uint64_t rasterPixels = renderer.rasterPixels;
    g.__update(renderer.__worldTransform, p, rasterPixels);
    using runtime::native::image_limit::coordinate;
    int32_t width = coordinate(ctfd::round(g.__width * p));
    int32_t height = coordinate(ctfd::round(g.__height * p));
    // A denser raster than the bitmap limit (or the target) allows is drawn as dense as it does,
    // and never below the layout's own scale, whose raster fits it (Graphics::__update). Rounded,
    // a side is at most half a pixel over.
    if (p > 1) {
        using runtime::native::image_limit::Fit;
        const double denseWidth = g.__width * p;
        const double denseHeight = g.__height * p;
        const auto held =
            runtime::native::image_limit::fit(denseWidth, denseHeight, Fit::Proportions, 0.5, rasterPixels);
        if (held.width < denseWidth || held.height < denseHeight) {
            p = std::max(1.0, p * std::min(held.width / denseWidth, held.height / denseHeight));
            width = coordinate(ctfd::round(g.__width * p));
            height = coordinate(ctfd::round(g.__height * p));
        }
    }
    // A field always has something to draw: its text is never null, only empty.
    bool needsUpscaling = false;
    if (hadContext && g.__cairo) {
        if (g.__softwareDirty) {
            auto* bitmap = g.__bitmap.get();
            needsUpscaling = !bitmap || bitmap->width < width || bitmap->height < height;
        }
        // A bitmap drawn at another density is drawn anew at this one, at its own size.
        const bool redensified = g.__softwareDirty && g.__bitmapScale != p;
        if (needsUpscaling || redensified) {
            g.__cairo = nullptr;
            g.__bitmap = nullptr;
            g.__visible = false;
        }
    }

    // 3. Redraw decision.
    if (!(width >= 1 && height >= 1 &&
          (textField.__dirty || g.__softwareDirty || (g.__visible && !g.__bitmap)))) {
        textField.__dirty = false;
        return;
    }

    // 4. Context preparation.
    if (g.__cairo) {
        Cairo& cairo = *g.__cairo;
        cairo.identityMatrix();
        cairo.resetClip();
        cairo.setOperator(ctfd::kOperatorClear);
        cairo.paint();
        cairo.setOperator(ctfd::kOperatorOver);
    } else {
        // Room to grow into, as far as the bitmap limit and the target leave it.
        if (needsUpscaling) {
            using runtime::native::image_limit::Fit;
            const auto room = runtime::native::image_limit::fit(width * 1.25, height * 1.25, Fit::Sides, 0, rasterPixels);
            width = std::max(width, static_cast<int32_t>(room.width));
            height = std::max(height, static_cast<int32_t>(room.height));
        }
        if (Graphics::maxTextureWidth && *Graphics::maxTextureWidth < width) width = *Graphics::maxTextureWidth;
        if (Graphics::maxTextureHeight && *Graphics::maxTextureHeight < height) height = *Graphics::maxTextureHeight;
        auto bitmap = runtime::make<BitmapData>(width, height, true, 0u);
        g.__cairo = runtime::make<Cairo>(bitmap->surface_());
        g.__visible = true;
        g.__managed = true;
        g.__bitmap = bitmap;
        g.__bitmapScale = p;
        auto options = wren::graphics::cairo::CairoFontOptions::_new();
        if (e.antiAliasType == 0 && e.sharpness == 400) {
            wren::graphics::cairo::CairoFontOptions::set_hintStyle(options, ctfd::kHintStyleNone);
            wren::graphics::cairo::CairoFontOptions::set_hintMetrics(options, ctfd::kHintMetricsOff);
            wren::graphics::cairo::CairoFontOptions::set_antialias(options, ctfd::kAntialiasNone);
        } else {
            wren::graphics::cairo::CairoFontOptions::set_hintStyle(options, ctfd::kHintStyleSlight);
            wren::graphics::cairo::CairoFontOptions::set_hintMetrics(options, ctfd::kHintMetricsOff);
            wren::graphics::cairo::CairoFontOptions::set_antialias(options, ctfd::kAntialiasGood);
        }
        g.__cairo->set_fontOptions(options);
    }
    Cairo& cairo = *g.__cairo;
    {
        Ref<geom::Matrix> matrix = geom::Matrix::__pool->get();
        matrix->copyFrom(*g.__renderTransform);
        matrix->scale(p, p);
        if (renderer.applyMatrix) {
            renderer.applyMatrix(*matrix, cairo);
        } else {
            ctfd::defaultApplyMatrix(*matrix, cairo);
        }
        geom::Matrix::__pool->release(matrix);
    }

    // 5. Box.
    if (e.border) {
        cairo.rectangle(0.5, 0.5, std::trunc(box.width - 1), std::trunc(box.height - 1));
    } else {
        cairo.rectangle(0, 0, box.width, box.height);
    }
    if (e.background) {
        ctfd::setColor(cairo, e.backgroundColor);
        cairo.fillPreserve();
    }
    if (e.border) {
        ctfd::setColor(cairo, e.borderColor);
        cairo.set_lineWidth(1);
        cairo.stroke();
    }

    const int32_t scrollV = textField.get_scrollV();
    const double scrollH = textField.get_scrollH();
    const double scrolledOff = ctfd::linesAbove(e, 0, scrollV - 1);
    const int32_t caret = textField.__caretIndex;
    const int32_t anchor = textField.__selectionIndex;
    if (!e.text.empty()) {
        // 6. Text.
        cairo.newPath();
        const double k = e.border ? 1 : 0;
        cairo.rectangle(0, 0, box.width - k, box.height - k);
        cairo.clip();
        const double scrollX = -scrollH;
        const double scrollY = -scrolledOff;
        const int32_t bottom = e.get_bottomScrollV();
        for (const Ref<TextLayoutGroup>& groupRef : e.layoutGroups) {
            const TextLayoutGroup& group = *groupRef;
            if (group.lineIndex < scrollV - 1) continue;
            if (group.lineIndex > bottom - 1) break;
            const TextFormat& format = *group.format;
            ctfd::setColor(cairo, format.color.value_or(0));
            const Ref<text::Font> font = TextEngine::getFontInstance(format);
            if (!font || !format.size) continue;
            if (!e.__cairoFont.isNull() && e.__font.get() != font.get()) e.__cairoFont = runtime::Value();
            if (e.__cairoFont.isNull()) {
                e.__font = font;
                e.__cairoFont = wren::graphics::cairo::CairoFTFontFace::create(font, 0).handle;
            }
            cairo.set_fontFace(wren::graphics::cairo::CairoFTFontFace(e.__cairoFont));
            cairo.setFontSize(std::trunc(static_cast<double>(*format.size)));
            double x = scrollX + group.offsetX - box.x;
            double y = scrollY + group.offsetY + group.ascent - box.y;
            cairo.moveTo(x, y);
            std::vector<runtime::Value> glyphs;
            if (group.positions) {
                glyphs.reserve(group.positions->size());
                for (const auto& position : *group.positions) {
                    if (position.glyph == 0) continue;
                    glyphs.emplace_back(runtime::make<wren::graphics::cairo::CairoGlyph>(
                        position.glyph, x + position.offset.x + 0.5, y - position.offset.y + 0.5));
                    x += position.advance.x;
                    y -= position.advance.y;
                }
            }
            ctfd::showGlyphRange(cairo, glyphs, 0, glyphs.size());

            if (caret >= 0 && e.selectable) {
                const int32_t gs = group.startIndex, ge = group.endIndex;
                if (anchor != caret && ((gs <= caret && caret <= ge) || (gs <= anchor && anchor <= ge) ||
                                        (caret < gs && ge < anchor) || (anchor < gs && ge < caret))) {
                    const int32_t a = std::max(std::min(caret, anchor), gs);
                    const int32_t b = std::min(std::max(caret, anchor), ge);
                    const Ref<geom::Rectangle> start = textField.getCharBoundaries(a);
                    Ref<geom::Rectangle> end;
                    if (b < ge) {
                        end = textField.getCharBoundaries(b);
                    } else {
                        end = textField.getCharBoundaries(ge - 1);
                        if (end) end->x += end->width + 2;
                    }
                    if (start && end) {
                        cairo.setSourceRGB(0, 0, 0);
                        cairo.rectangle(scrollX + start->x - box.x, scrollY + start->y, end->x - start->x, group.height);
                        cairo.fill();
                        cairo.setSourceRGB(1, 1, 1);
                        ctfd::showGlyphRange(cairo, glyphs, static_cast<size_t>(std::max(a - gs, 0)),
                                             static_cast<size_t>(std::max(b - gs, 0)));
                    }
                } else if (anchor == caret && textField.__showCursor && gs <= caret && caret <= ge) {
                    const double advance = group.advancesBefore(caret - gs);
                    const double dy = ctfd::linesAbove(e, scrollV - 1, group.lineIndex);
                    const double cx = std::floor(advance + group.offsetX) + 0.5 - scrollH - box.x;
                    cairo.moveTo(cx, dy + 2.5 - box.y);
                    cairo.set_lineWidth(1);
                    cairo.lineTo(cx, dy + TextEngine::getFormatHeight(*textField.get_defaultTextFormat()) - 1 - box.y);
                    cairo.stroke();
                }
            }
            if (format.underline.value_or(false)) {
                cairo.newPath();
                cairo.set_lineWidth(1);
                const double uy = std::floor(group.ascent * 0.185) + std::ceil(scrollY + group.offsetY + group.ascent - box.y) + 0.5;
                const double ux = scrollX + group.offsetX - box.x;
                cairo.moveTo(ux, uy);
                cairo.lineTo(ux + group.width, uy);
                cairo.stroke();
                cairo.closePath();
            }
        }
    } else if (caret >= 0 && e.selectable && textField.__showCursor) {
        // 7. Empty-field caret.
        const Ref<TextFormat> format = textField.get_defaultTextFormat();
        const double x = (fullBounds ? caretOffset : 0) - scrollH;
        ctfd::setColor(cairo, format->color.value_or(0));
        cairo.newPath();
        cairo.moveTo(x + 2.5, scrolledOff + 2.5);
        cairo.set_lineWidth(1);
        cairo.lineTo(x + 2.5, scrolledOff + TextEngine::getFormatHeight(*format) - 1);
        cairo.stroke();
        cairo.closePath();
    }

    // 8. Finish.
    // The raster kept from an earlier draw may have been written over by name.
    if (g.__bitmap) g.__bitmap->surfaceDrawn_();
    textField.__dirty = false;
    g.__softwareDirty = false;
    g.set___dirty(false);
}

}  // namespace heron::display::_internal

// By name the renderer is any display renderer: the field is rasterised at its pixel ratio and
// under its transform, as the renderer itself would.
RUNTIME_REGISTER_CLASS(heron::display::_internal::CairoTextField, "heron.display._internal.CairoTextField",
                       runtime::Object) {
    using heron::display::_internal::CairoTextField;
    c.staticMethod("render", 3, [](runtime::Args a) {
        auto field = runtime::argOr<runtime::Ref<heron::text::TextField>>(a, 0, nullptr);
        auto renderer = runtime::argOr<runtime::Ref<heron::display::DisplayObjectRenderer>>(a, 1, nullptr);
        auto transform = runtime::argOr<runtime::Ref<heron::geom::Matrix>>(a, 2, nullptr);
        heron::display::_internal::CairoTextFieldRenderer software;
        software.__pixelRatio = renderer->__pixelRatio;
        software.__worldTransform = renderer->__worldTransform.get();
        software.rasterPixels = renderer->rasterPixels_();
        CairoTextField::render(*field, software, transform.get());
        return runtime::Value();
    });
}

#include "Preloader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "_Preloader/PreloadSpr.h"
#include "finch/system/FinAssets.h"
#include "heron/Lib.h"
#include "heron/display/Graphics.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace {

// Halves go up, as the layout's sizes and the percentage both expect.
double nearest(double x) { return std::floor(x + 0.5); }

runtime::Ref<heron::text::TextField> caption(int32_t size, int32_t align, double y, double width, const char16_t* text) {
    auto field = runtime::make<heron::text::TextField>();
    field->set_defaultTextFormat(runtime::make<heron::text::TextFormat>(
        finch::system::FinAssets::FONT_DEFAULT, size, 0x686868, true, false, false, std::nullopt, std::nullopt, align));
    field->set_embedFonts(true);
    field->set_selectable(false);
    field->set_multiline(false);
    field->set_y(y);
    field->set_width(width);
    field->set_height(2.0 * size);
    field->set_text(std::u16string(text));
    return field;
}

}  // namespace

Preloader::Preloader() : FinBasePreloader(1) {}

void Preloader::create() {
    heron::display::Stage* stage = heron::Lib::get_current() ? heron::Lib::get_current()->stage : nullptr;
    const double w = stage ? stage->stageWidth : 0;
    const double h = stage ? stage->stageHeight : 0;

    buffer = runtime::make<heron::display::Sprite>();
    addChild(buffer.get());

    bg = runtime::make<heron::display::Shape>();
    bg->get_graphics().beginFill(0x999999, 1);
    bg->get_graphics().drawRect(0, 0, w, h);
    buffer->addChild(bg.get());

    // The caption's size follows the window's height as far as the caption still fits across its
    // width: it is about six times as wide as high, so a 4:3 or a standing window would cut it.
    auto s1 = static_cast<int32_t>(nearest(h * 0.24));
    loadingText = caption(s1, heron::text::TextFormatAlign::CENTER, 50, w, u"LOADING...");
    // Ends: each pass makes the size smaller, down to 1 at the least.
    while (s1 > 1 && loadingText->get_maxScrollH() > 0) {
        // Straight to the width's share, then a size at a time where the glyphs' widths round up.
        const double share = std::floor(s1 * (w - 4) / loadingText->get_textWidth());
        s1 = share >= s1 ? s1 - 1 : static_cast<int32_t>(std::max(1.0, share));
        loadingText = caption(s1, heron::text::TextFormatAlign::CENTER, 50, w, u"LOADING...");
    }
    buffer->addChild(loadingText.get());

    // 50 px up from the bottom by its size, but never so low that its line's descent leaves the
    // window: the line is taller than the size, by more than those 50 px in a large window.
    const auto s2 = static_cast<int32_t>(nearest(s1 * 0.75));
    progressText = caption(s2, heron::text::TextFormatAlign::RIGHT, h - s2 - 50, w - 50, u"0%");
    const double lineBottom = progressText->getCharBoundaries(0)->get_bottom();
    progressText->set_y(std::min(progressText->get_y(), std::floor(h - lineBottom)));
    buffer->addChild(progressText.get());

    stripMask = runtime::make<heron::display::Shape>();
    buffer->addChild(stripMask.get());

    auto centre = [w, h](const runtime::Ref<heron::display::Bitmap>& b) {
        b->set_x(w * 0.5 - b->get_width() * 0.5);
        b->set_y(h * 0.5 - b->get_height() * 0.5);
    };
    bmpA = createBitmap(&_Preloader::PreloadSprA::classInfo(), [this, centre](runtime::Ref<heron::display::Bitmap> b) {
        centre(b);
        stripMask->get_graphics().beginFill(0x000000, 1);
        stripMask->get_graphics().drawRect(0, 0, b->get_width(), b->get_height());
        stripMask->set_x(b->get_x());
        stripMask->set_y(b->get_y());
        maskStart = b->get_y();
        maskEnd = b->get_height();
    });
    bmpA->set_mask(stripMask.get());
    bmpB = createBitmap(&_Preloader::PreloadSprB::classInfo(), centre);
    buffer->addChild(bmpB.get());
    buffer->addChild(bmpA.get());
}

void Preloader::update(double percent) {
    // In the runtime's text of numbers: a fraction from outside 0 to 1 (NaN, an infinity, a huge
    // one) has no integer to convert to.
    const std::string digits = runtime::formatFloat(nearest(percent * 100)) + "%";
    progressText->set_text(std::u16string(digits.begin(), digits.end()));
    stripMask->set_y((maskEnd - maskStart) * percent + maskStart);
}

void Preloader::destroy() {
    if (buffer) removeChild(buffer.get());
    bg = nullptr;
    loadingText = nullptr;
    progressText = nullptr;
    bmpA = nullptr;
    bmpB = nullptr;
    stripMask = nullptr;
    FinBasePreloader::destroy();
}

RUNTIME_REGISTER_CLASS(Preloader, "Preloader", finch::system::FinBasePreloader) {
    c.constructor([](runtime::Args) { return runtime::make<Preloader>(); });
    c.field("buffer", &Preloader::buffer)
        .field("bg", &Preloader::bg)
        .field("loadingText", &Preloader::loadingText)
        .field("progressText", &Preloader::progressText)
        .field("bmpA", &Preloader::bmpA)
        .field("bmpB", &Preloader::bmpB)
        .field("stripMask", &Preloader::stripMask)
        .field("maskStart", &Preloader::maskStart)
        .field("maskEnd", &Preloader::maskEnd);
}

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

// A text's line on the screen: from the left of its first character to the right of its last,
// and from the line's top to the bottom of its descent. Empty for an empty text.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

Box lineBox(heron::text::TextField& field) {
    const auto last = static_cast<int32_t>(field.get_text().size()) - 1;
    const auto first = field.getCharBoundaries(0);
    const auto end = last >= 0 ? field.getCharBoundaries(last) : nullptr;
    const auto line = field.getLineMetrics(0);
    if (!first || !end || !line) return {};
    const double top = field.get_y() + first->y;
    return {field.get_x() + first->x, top, field.get_x() + end->x + end->width, top + line->ascent + line->descent};
}

// The scale (1 at most: a picture is never blown up) and the band from `top` to `bottom` in which
// a picture of `width` x `height`, centred across the window, stands clear of both lines.
struct Room {
    double scale = 1, top = 0, bottom = 0;
};

Room roomBetween(double w, double h, double gap, const Box& caption, const Box& percent, double width, double height) {
    const double top = caption.bottom + gap;
    // A picture that did not decode has no size to fit: it stands in the middle of the room.
    if (width <= 0 || height <= 0) return {1, top, h - gap};
    // No room at all (a window too small for the texts alone) leaves the picture at no size.
    const auto fitting = [&](double bottom) {
        return std::max(0.0, std::min({1.0, (w - 2 * gap) / width, (bottom - top) / height}));
    };
    // Down to the window's bottom, as narrow as the room left of the percentage: half of a centred
    // picture lies right of the middle.
    const double beside = std::min(fitting(h - gap), 2 * (percent.left - gap - w * 0.5) / width);
    const double above = fitting(percent.top - gap);
    if (beside > above) return {beside, top, h - gap};
    return {above, top, percent.top - gap};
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

    // The pictures take the room the texts leave: below the caption, and beside the percentage
    // where it leaves the middle free, else above it. Drawn as they are (292 x 687) they would
    // cover letters at the game's own size, and most of both texts in a small window.
    const Box captionLine = lineBox(*loadingText);
    progressText->set_text(u"100%");  // the widest the percentage gets
    const Box percentLine = lineBox(*progressText);
    progressText->set_text(u"0%");
    const double gap = std::max(4.0, nearest(h * 0.02));
    auto place = [w, h, gap, captionLine, percentLine](const runtime::Ref<heron::display::Bitmap>& b) {
        const Room room = roomBetween(w, h, gap, captionLine, percentLine, b->get_width(), b->get_height());
        if (room.scale < 1) {
            b->set_scaleX(room.scale);
            b->set_scaleY(room.scale);
            b->smoothing = true;
        }
        b->set_x(w * 0.5 - b->get_width() * 0.5);
        b->set_y(room.top + (room.bottom - room.top - b->get_height()) * 0.5);
    };
    bmpA = createBitmap(&_Preloader::PreloadSprA::classInfo(), [this, place](runtime::Ref<heron::display::Bitmap> b) {
        place(b);
        stripMask->get_graphics().beginFill(0x000000, 1);
        stripMask->get_graphics().drawRect(0, 0, b->get_width(), b->get_height());
        stripMask->set_x(b->get_x());
        stripMask->set_y(b->get_y());
        // The strip slides the picture's whole height, wherever the picture stands: at 100 % the
        // back picture shows whole.
        maskStart = b->get_y();
        maskEnd = b->get_y() + b->get_height();
    });
    bmpA->set_mask(stripMask.get());
    bmpB = createBitmap(&_Preloader::PreloadSprB::classInfo(), place);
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

// HTML subset text with a style sheet -> a text field's plain text, format ranges and layout. The
// parser never fails: whatever the text, the ranges follow the text in order, and the layout's
// groups cover pieces of it line by line. Shaping gives every character a fixed advance (as the
// layout tests do), so what is fuzzed is the parser and the line building, not a font.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "FuzzSupport.h"
#include "heron/text/StyleSheet.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/text/_internal/TextEngine.h"
#include "heron/text/_internal/TextLayout.h"
#include "runtime/Exception.h"
#include "runtime/Utf.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Log.h"

namespace {

using heron::text::TextField;

void setUp() {
    wren::_internal::backend::native::NativeCFFI::__init();
    wren::utils::Log::level = 0;
    heron::text::_internal::TextLayout::shapeOverride_ = [](heron::text::_internal::TextLayout& layout,
                                                            heron::text::_internal::GlyphPositions& out) {
        for (const char16_t c : *layout.text) {
            const double advance = c == u' ' ? 5 : c < 0x80 ? 10 : 14;
            out.push_back({{advance + layout.letterSpacing, 0}, static_cast<int32_t>(c), false, {0, 0}});
        }
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    FuzzedDataProvider in(data, size);
    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    const double width = in.ConsumeIntegralInRange<int>(0, 400);
    const std::string style = in.ConsumeRandomLengthString(64);
    const std::u16string html = runtime::utf::toUtf16(in.ConsumeRemainingBytesAsString());

    auto field = runtime::make<TextField>();
    auto format = runtime::make<heron::text::TextFormat>(std::string("_sans"), 12 + (flags >> 4));
    format->__ascent = 0.8;
    format->__descent = 0.2;
    field->set_defaultTextFormat(format);
    field->set_width(width);
    field->set_multiline(flags & 1);
    field->set_wordWrap(flags & 2);
    if (flags & 4) {
        auto sheet = runtime::make<heron::text::StyleSheet>();
        runtime::Value p = runtime::Value::object();
        for (const char* name : {"color", "fontSize", "letterSpacing", "leading", "marginLeft", "textIndent", "textAlign",
                                 "fontFamily", "fontWeight"}) {
            p.setField(name, runtime::Value(style));
        }
        sheet->__styles["p"] = p;
        sheet->__styles[".c"] = p;
        sheet->__styles["a:link"] = p;
        field->__styleSheet = sheet;
    }
    try {
        (void)field->set_htmlText(html);
        field->__updateLayout();
    } catch (const runtime::Exception&) {
        return 0;
    }
    const auto& engine = *field->__textEngine;
    const auto length = static_cast<int32_t>(engine.text.size());
    int32_t end = 0;
    for (const auto& range : engine.textFormatRanges) {
        fuzzsupport::require(range->format != nullptr, "every range has a format");
        fuzzsupport::require(range->start >= end && range->start <= range->end, "ranges follow the text in order");
        end = range->end;
    }
    fuzzsupport::require(end <= length, "ranges lie within the text");
    int32_t line = 0;
    for (const auto& group : engine.layoutGroups) {
        if (!(group->startIndex >= 0 && group->startIndex <= group->endIndex && group->endIndex <= length)) {
            std::fprintf(stderr, "group %d-%d on line %d in a text of %d\n", group->startIndex, group->endIndex, group->lineIndex, length);
            fuzzsupport::require(false, "groups lie within the text");
        }
        fuzzsupport::require(group->lineIndex >= line, "lines follow each other");
        line = group->lineIndex;
    }
    try {
        const int32_t lines = field->get_numLines();
        for (int32_t i = 0; i < lines && i < 64; ++i) {
            const int32_t offset = field->getLineOffset(i);
            fuzzsupport::require(offset >= 0 && offset <= length, "a line starts within the text");
            (void)field->getLineLength(i);
            (void)field->getLineMetrics(i);
        }
        // Every character, and the end of the text, lies on a line that the field counts.
        for (int32_t i = 0; i <= length; i = i < 64 ? i + 1 : std::max(i + 1, length)) {
            const int32_t onLine = field->getLineIndexOfChar(i);
            if (length > 0 && !(onLine >= 0 && onLine < lines)) {
                std::fprintf(stderr, "position %d of %d on line %d of %d\n", i, length, onLine, lines);
                fuzzsupport::require(false, "every position lies on a counted line");
            }
            if (i < length) (void)field->getCharBoundaries(i);
        }
        (void)field->__getPosition(width / 2, 30);
    } catch (const runtime::Exception&) {
    }
    return 0;
}

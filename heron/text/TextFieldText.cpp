// The text field's text and its character formats: whole text, HTML text, span replacement (the
// one road of every edit) and span formatting, each keeping the format ranges a contiguous cover.
#include "heron/display/Stage.h"
#include "heron/errors/ErrorMessages.h"
#include "heron/errors/RangeError.h"
#include "heron/errors/TypeError.h"
#include "heron/text/TextField.h"
#include "heron/text/_internal/HTMLParser.h"
#include "runtime/Regex.h"
#include "wren/utils/Log.h"

namespace heron::text {

using runtime::Ref;
using _internal::TextFormatRange;

namespace {
namespace text_field_text_detail {

[[noreturn]] void throwNullText() {
    errors::TypeError error(std::string(errors::messages::nullText.text));
    error.errorID = errors::messages::nullText.id;
    throw error;
}

Ref<TextFormatRange> newRange(const Ref<TextFormat>& format, int32_t start, int32_t end) {
    return runtime::make<TextFormatRange>(format, start, end);
}

}  // namespace text_field_text_detail
}  // namespace

namespace tftd = text_field_text_detail;

std::u16string TextField::set_text(const std::optional<std::u16string>& value) {
    if (!value) tftd::throwNullText();
    if (__styleSheet) return set_htmlText(value);
    if (__isHTML || *value != __text) {
        markRedraw_();
        markLayout_();
        auto& ranges = __textEngine->textFormatRanges;
        if (ranges.empty()) ranges.push_back(tftd::newRange(__textFormat, 0, 0));
        ranges.resize(1);
        ranges[0]->format = __textFormat;
        ranges[0]->start = 0;
        ranges[0]->end = static_cast<int32_t>(value->size());
        __isHTML = false;
        __updateText(*value);
    }
    return *value;
}

std::u16string TextField::set_htmlText(const std::optional<std::u16string>& given) {
    if (!given) tftd::throwNullText();
    std::u16string value = *given;
    if (!__isHTML || value != __text) {
        markRedraw_();
        markLayout_();
    }
    __isHTML = true;
    if (condenseWhite) {
        runtime::Regex16 whiteSpace("\\s+", "g");
        value = whiteSpace.replace(value, u" ");
    }
    __htmlText = value;
    const std::u16string plain = _internal::HTMLParser::parse(value, __textEngine->multiline, __styleSheet.get(), __textFormat,
                                                               __textEngine->textFormatRanges);
    __updateText(plain);
    return plain;
}

void TextField::__updateText(const std::u16string& value) {
    __textEngine->set_text(value);
    __text = __textEngine->text;
    const auto length = static_cast<int32_t>(__text.size());
    if (isFocused_()) {
        if (__selectionIndex > length) __selectionIndex = length;
        if (__caretIndex > length) __caretIndex = length;
    } else if (__isHTML) {
        __selectionIndex = __caretIndex = length;
    } else {
        __selectionIndex = __caretIndex = 0;
    }
    if (__displayAsPassword) {
        __textEngine->set_text(std::u16string(__text.size(), u'*'));
    } else {
        __textEngine->set_text(__text);
    }
}

void TextField::__replaceText(int32_t spanStart, int32_t spanEnd, const std::optional<std::u16string>& given, bool restricted) {
    const auto oldLength = static_cast<int32_t>(__text.size());
    if (spanEnd < spanStart || spanStart < 0 || spanEnd > oldLength || !given) return;
    std::u16string content = *given;
    if (restricted) {
        content = __textEngine->restrictText(content).value_or(u"");
        if (__textEngine->maxChars > 0) {
            const int32_t room = __textEngine->maxChars - oldLength + (spanEnd - spanStart);
            if (room < 1) {
                content.clear();
            } else if (room < static_cast<int32_t>(content.size())) {
                content.resize(static_cast<size_t>(room));
            }
        }
    }
    __updateText(__text.substr(0, static_cast<size_t>(spanStart)) + content + __text.substr(static_cast<size_t>(spanEnd)));
    const auto contentLength = static_cast<int32_t>(content.size());
    const int32_t offset = contentLength - (spanEnd - spanStart);
    auto& ranges = __textEngine->textFormatRanges;
    const bool insertion = spanStart == spanEnd;
    // The ranges the span held whole leave the list, which closes up over them once.
    size_t kept = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        TextFormatRange& r = *ranges[i];
        const int32_t s = r.start, e = r.end;
        if (insertion) {
            const int32_t p = spanStart;
            if (s == e) {
                if (s == 0) {
                    r.end += offset;
                } else {
                    wren::utils::Log::warn(
                        "You found a bug in Heron's text code! Please save a copy of your project and create an issue on "
                        "GitHub so we can fix this.",
                        wren::utils::PosInfos("heron.text.TextField", "__replaceText"));
                }
            } else if (e < p) {
            } else if (s >= p) {
                r.start += offset;
                r.end += offset;
            } else {
                r.end += offset;
            }
        } else {
            const int32_t b = spanStart, f = spanEnd;
            if (e <= b) {
            } else if (s > f) {
                r.start += offset;
                r.end += offset;
            } else if (s <= b && e > f) {
                r.end += offset;
            } else if (s < b && e <= f) {
                r.end = b;
            } else if (s >= b && e <= f) {
                continue;
            } else {
                r.start = b;
                r.end += offset;
            }
        }
        if (kept != i) ranges[kept] = std::move(ranges[i]);
        ++kept;
    }
    ranges.resize(kept);
    const auto length = static_cast<int32_t>(__text.size());
    if (ranges.empty()) {
        ranges.push_back(tftd::newRange(__textFormat->clone(), 0, contentLength));
    } else if (insertion) {
        if (ranges.front()->start > 0) ranges.insert(ranges.begin(), tftd::newRange(__textFormat->clone(), 0, ranges.front()->start));
    } else if (ranges.back()->end < length) {
        ranges.push_back(tftd::newRange(__textFormat->clone(), ranges.back()->end, length));
    }
    __caretIndex = __selectionIndex = spanStart + contentLength;
    markLayout_();
    markRedraw_();
}

void TextField::__replaceSelectedText(const std::optional<std::u16string>& given, bool restricted) {
    const std::u16string content = given.value_or(u"");
    if (content.empty() && __selectionIndex == __caretIndex) return;
    int32_t start = std::min(__caretIndex, __selectionIndex);
    int32_t end = std::max(__caretIndex, __selectionIndex);
    const auto length = static_cast<int32_t>(__text.size());
    if (start == end && __textEngine->maxChars > 0 && length == __textEngine->maxChars) return;
    start = std::min(start, length);
    end = std::min(end, length);
    __replaceText(std::max(0, start), end, content, restricted);
}

void TextField::setTextFormat(const Ref<TextFormat>& format, int32_t spanStart, int32_t spanEnd) {
    const auto length = static_cast<int32_t>(__text.size());
    if (spanStart == -1) {
        spanStart = 0;
        if (spanEnd == -1) spanEnd = length;
    } else if (spanEnd == -1) {
        spanEnd = spanStart + 1;
    }
    if (spanStart == spanEnd) return;
    if (spanStart < 0 || spanEnd < 1 || spanEnd < spanStart || spanStart >= length || spanEnd > length) {
        throw errors::RangeError(std::string());
    }
    if (!format) return;
    auto& ranges = __textEngine->textFormatRanges;
    auto merged = [&](const Ref<TextFormat>& base) {
        auto copy = base->clone();
        copy->__merge(*format);
        return copy;
    };
    if (spanStart == 0 && spanEnd == length) {
        ranges.resize(1);
        ranges[0]->start = 0;
        ranges[0]->end = length;
        ranges[0]->format->__merge(*format);
    } else {
        const int32_t b = spanStart, f = spanEnd;
        auto insertAt = [&](size_t at, Ref<TextFormatRange> r) { ranges.insert(ranges.begin() + static_cast<std::ptrdiff_t>(at), std::move(r)); };
        size_t i = 0;
        // Ends: each pass that goes on leaves fewer ranges past i (it steps past one, or past one
        // it put in and the next, or takes ranges out).
        while (i < ranges.size()) {
            TextFormatRange& r = *ranges[i];
            const int32_t s = r.start, e = r.end;
            if (e <= b) {
                ++i;
            } else if (s >= f) {
                break;
            } else if (s <= b && e >= f) {
                if (s == b && e == f) {
                    r.format = merged(r.format);
                    break;
                }
                if (s == b) {
                    insertAt(i, tftd::newRange(merged(r.format), b, f));
                    r.start = f;
                    i += 2;
                } else if (e == f) {
                    insertAt(i + 1, tftd::newRange(merged(r.format), b, f));
                    r.end = b;
                    break;
                } else {
                    Ref<TextFormat> original = r.format;
                    insertAt(i + 1, tftd::newRange(merged(original), b, f));
                    insertAt(i + 2, tftd::newRange(original->clone(), f, e));
                    ranges[i]->end = b;
                    break;
                }
            } else if (s < b && e < f) {
                insertAt(i + 1, tftd::newRange(merged(r.format), b, f));
                ranges[i]->end = b;
                i += 2;
            } else if (s == b && e < f) {
                r.format = merged(r.format);
                r.end = f;
                ++i;
            } else if (s > b && e <= f) {
                // This range and those after it that the span holds whole leave together.
                size_t past = i + 1;
                while (past < ranges.size() && ranges[past]->start > b && ranges[past]->start < f && ranges[past]->end > b &&
                       ranges[past]->end <= f) {
                    ++past;
                }
                ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(i), ranges.begin() + static_cast<std::ptrdiff_t>(past));
            } else {
                r.start = f;
                break;
            }
        }
    }
    markRedraw_();
    markLayout_();
}

int32_t TextField::set_textColor(int32_t value) {
    if (!__textFormat->color || *__textFormat->color != value) markRedraw_();
    for (const auto& range : __textEngine->textFormatRanges) range->format->color = value;
    __textFormat->color = value;
    return value;
}

}  // namespace heron::text

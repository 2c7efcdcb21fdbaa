#include "heron/text/_internal/TextEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/LayoutWork.h"
#include "runtime/ClassInfo.h"
#include "runtime/RangedField.h"
#include "wren/system/System.h"

namespace heron::text::_internal {

using runtime::Ref;
using _TextEngine::DefaultFontSet;

std::optional<std::map<std::string, DefaultFontSet>> TextEngine::__defaultFonts;

RUNTIME_REGISTER_CLASS(TextEngine, "heron.text._internal.TextEngine", runtime::Object) {
    c.field("antiAliasType", &TextEngine::antiAliasType)
        .field("autoSize", &TextEngine::autoSize)
        .field("background", &TextEngine::background)
        .field("backgroundColor", &TextEngine::backgroundColor)
        .field("border", &TextEngine::border)
        .field("borderColor", &TextEngine::borderColor)
        .field("bottomScrollV", &TextEngine::bottomScrollV)
        .field("embedFonts", &TextEngine::embedFonts)
        .field("gridFitType", &TextEngine::gridFitType)
        .field("height", &TextEngine::height)
        .field("maxChars", &TextEngine::maxChars)
        .field("maxScrollH", &TextEngine::maxScrollH)
        .field("maxScrollV", &TextEngine::maxScrollV)
        .field("multiline", &TextEngine::multiline);
    // As layout and the accessors keep them: a line count and a first visible line from 1, and a
    // scroll in pixels from 0, so that the steps and the lines counted from them stay within ints.
    runtime::rangedField(c, "numLines", &TextEngine::numLines, 1, INT32_MAX);
    runtime::rangedField(c, "scrollH", &TextEngine::scrollH, 0, INT32_MAX);
    runtime::rangedField(c, "scrollV", &TextEngine::scrollV, 1, INT32_MAX);
    c.field("selectable", &TextEngine::selectable)
        .field("sharpness", &TextEngine::sharpness)
        .field("textHeight", &TextEngine::textHeight)
        .field("textWidth", &TextEngine::textWidth)
        .field("type", &TextEngine::type)
        .field("width", &TextEngine::width)
        .field("wordWrap", &TextEngine::wordWrap)
        .field("__useIntAdvances", &TextEngine::__useIntAdvances)
        .field(
            "__restrictRegexp", [](TextEngine& e) { return runtime::Value(e.__restrictRegexp); },
            [](TextEngine& e, const runtime::Value& v) { e.__restrictRegexp = v.as<runtime::Regex16>(); })
        // Read and written as properties, the scroll positions go through their accessors.
        .property("scrollV", &TextEngine::get_scrollV, &TextEngine::set_scrollV)
        .property("maxScrollV", &TextEngine::get_maxScrollV, nullptr)
        .property("bottomScrollV", &TextEngine::get_bottomScrollV, nullptr)
        .method("getLayoutGroups", &TextEngine::getLayoutGroups)
        .method("update", &TextEngine::update);
}

namespace {
namespace text_engine_detail {

// The three device fonts and their four faces (normal, bold, italic, bold italic), as files under
// the platform's font folder. Debian's DejaVu families (fonts-dejavu-core) stand in for them.
struct DeviceFontFiles {
    const char* name;
    std::array<const char*, 4> files;
};
constexpr std::array<DeviceFontFiles, 3> kDeviceFonts = {{
    {"_sans",
     {"/truetype/dejavu/DejaVuSans.ttf", "/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/truetype/dejavu/DejaVuSans-Oblique.ttf", "/truetype/dejavu/DejaVuSans-BoldOblique.ttf"}},
    {"_serif",
     {"/truetype/dejavu/DejaVuSerif.ttf", "/truetype/dejavu/DejaVuSerif-Bold.ttf",
      "/truetype/dejavu/DejaVuSerif-Italic.ttf", "/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"}},
    {"_typewriter",
     {"/truetype/dejavu/DejaVuSansMono.ttf", "/truetype/dejavu/DejaVuSansMono-Bold.ttf",
      "/truetype/dejavu/DejaVuSansMono-Oblique.ttf", "/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf"}},
}};

std::string removeAll(std::string s, const std::string& part) {
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at)) s.erase(at, part.size());
    return s;
}

// `leading` is 0 for a line whose leading was never set.
void appendLine(TextEngine& e, double ascent, double descent, double leading, double height, double width) {
    e.lineAscents.push_back(ascent);
    e.lineDescents.push_back(descent);
    e.lineLeadings.push_back(leading);
    e.lineHeights.push_back(height);
    e.lineWidths.push_back(width);
}

}  // namespace text_engine_detail
}  // namespace

namespace ted = text_engine_detail;

TextEngine::TextEngine(TextField* owner) {
    __shapeCache = runtime::make<ShapeCache>();
    textField = owner;
    width = height = 100;
    text.clear();
    bounds = runtime::make<geom::Rectangle>(0, 0, 0, 0);
    textBounds = runtime::make<geom::Rectangle>(0, 0, 0, 0);
    set_scrollV(1);
}

bool TextEngine::skipsGroup_(size_t i) const {
    const TextLayoutGroup& g = *layoutGroups[i];
    return i + 1 == layoutGroups.size() && g.startIndex == g.endIndex && type != 1;
}

void TextEngine::update() {
    if (textFormatRanges.empty()) {
        ++layouts_;
        lineAscents.clear();
        lineDescents.clear();
        lineLeadings.clear();
        lineHeights.clear();
        lineWidths.clear();
        lineBreaks.clear();
        layoutGroups.clear();
        numLines = 1;
        textWidth = 0;
        textHeight = 0;
        maxScrollH = 0;
        maxScrollV = 1;
        bottomScrollV = 1;
    } else {
        getLineBreaks();
        getLayoutGroups();
        getLineMeasurements();
        setTextAlignment();
    }
    getBounds();
}

void TextEngine::getLineBreaks() {
    lineBreaks.clear();
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length; ++i) {
        if (text[static_cast<size_t>(i)] == u'\n' || text[static_cast<size_t>(i)] == u'\r') lineBreaks.push_back(i);
    }
}

void TextEngine::formatMetrics_(const TextFormat& format, const Font* font, double& ascent, double& descent) {
    const double size = format.size.value_or(0);
    if (format.__ascent) {
        ascent = size * *format.__ascent;
        descent = size * format.__descent.value_or(0);
    } else if (font && font->unitsPerEM != 0) {
        ascent = static_cast<double>(font->ascender) / font->unitsPerEM * size;
        descent = std::abs(static_cast<double>(font->descender) / font->unitsPerEM * size);
    } else {
        ascent = size;
        descent = size * 0.185;
    }
}

void TextEngine::getLineMeasurements() {
    lineAscents.clear();
    lineDescents.clear();
    lineLeadings.clear();
    lineHeights.clear();
    lineWidths.clear();
    textWidth = 0;
    textHeight = 0;
    maxScrollH = 0;
    numLines = 1;
    double ascent = 0, descent = 0, lineHeight = 0, lineWidth = 0;
    double leading = 0;
    bool hasLeading = false;
    for (size_t i = 0; i < layoutGroups.size(); ++i) {
        if (skipsGroup_(i)) continue;
        const TextLayoutGroup& g = *layoutGroups[i];
        // Ends: each pass adds a line, up to the group's, which the layout just numbered.
        while (g.lineIndex > numLines - 1) {
            ted::appendLine(*this, ascent, descent, leading, lineHeight, lineWidth);
            ascent = descent = lineHeight = lineWidth = leading = 0;
            hasLeading = false;
            ++numLines;
        }
        ascent = std::max(ascent, g.ascent);
        descent = std::max(descent, g.descent);
        leading = hasLeading ? std::trunc(std::max(leading, static_cast<double>(g.leading))) : static_cast<double>(g.leading);
        hasLeading = true;
        lineHeight = std::max(lineHeight, g.height);
        lineWidth = g.offsetX - 2 + g.width;
        textWidth = std::max(textWidth, lineWidth);
        const double candidate = std::ceil(g.offsetY - 2 + g.ascent + g.descent);
        textHeight = std::max(textHeight, candidate);
    }
    const TextField* field = textField.get();
    if (textHeight == 0 && field && type == 1) {
        const TextFormat& format = *field->__textFormat;
        const Ref<Font> font = getFontInstance(format);
        formatMetrics_(format, font.get(), ascent, descent);
        leading = static_cast<double>(format.leading.value_or(0));
        hasLeading = true;
        textHeight = std::ceil(ascent + descent);
    }
    ted::appendLine(*this, ascent, descent, leading, lineHeight, lineWidth);
    if (numLines == 1 && hasLeading && leading > 0) textHeight += leading;
    if (autoSize && *autoSize != 2 && (*autoSize == 0 || *autoSize == 1 || *autoSize == 3)) {
        if (!wordWrap) width = textWidth + 4;
        bottomScrollV = numLines;
        height = textHeight + 4;
    }
    // A text can be wider than any integer (a huge letter spacing): the scroll stops at the largest.
    maxScrollH = textWidth > width - 4 ? runtime::toInt32(std::min(textWidth - width + 4, 2147483647.0)) : 0;
    if (scrollH > maxScrollH) scrollH = maxScrollH;
}

void TextEngine::setTextAlignment() {
    int32_t previousLine = -1;
    double offset = 0;
    bool justified = false;
    const size_t n = layoutGroups.size();
    for (size_t i = 0; i < n; ++i) {
        TextLayoutGroup& group = *layoutGroups[i];
        if (group.lineIndex != previousLine) {
            previousLine = group.lineIndex;
            const TextFormat& format = *group.format;
            const double available = width - 4 - format.rightMargin.value_or(0);
            const double lineWidth = at(lineWidths, group.lineIndex);
            offset = 0;
            switch (format.align.value_or(-1)) {
                case TextFormatAlign::CENTER:
                    offset = available > lineWidth ? std::floor((available - lineWidth) * 0.5 + 0.5) : 0;
                    break;
                case TextFormatAlign::RIGHT: offset = available > lineWidth ? std::floor(available - lineWidth + 0.5) : 0; break;
                case TextFormatAlign::JUSTIFY:
                    if (available > lineWidth) {
                        size_t words = 1;
                        for (size_t j = i + 1; j < n && layoutGroups[j]->lineIndex == group.lineIndex; ++j) {
                            const int32_t before = layoutGroups[j]->startIndex - 1;
                            if (before >= 0 && before < static_cast<int32_t>(text.size()) && text[static_cast<size_t>(before)] == u' ')
                                ++words;
                        }
                        if (words > 1) {
                            const TextLayoutGroup& last = *layoutGroups[i + words - 1];
                            const auto end = static_cast<size_t>(last.endIndex);
                            if (last.endIndex < static_cast<int32_t>(text.size()) && text[end] != u'\n' && text[end] != u'\r') {
                                const double gap = (available - lineWidth) / static_cast<double>(words - 1);
                                for (size_t j = 1; j < words; ++j) layoutGroups[i + j]->offsetX += static_cast<double>(j) * gap;
                                justified = true;
                            }
                        }
                    }
                    offset = 0;
                    break;
                default: break;
            }
        }
        if (offset > 0) group.offsetX += offset;
    }
    if (justified) getLineMeasurements();
}

void TextEngine::getBounds() {
    const double padding = border ? 1 : 0;
    bounds->width = width + padding;
    bounds->height = height + padding;
    double x = width, y = height;
    for (size_t i = 0; i < layoutGroups.size(); ++i) {
        if (skipsGroup_(i)) continue;
        x = std::min(x, layoutGroups[i]->offsetX);
        y = std::min(y, layoutGroups[i]->offsetY);
    }
    if (x >= width) x = 2;
    if (y >= height) y = 2;
    textBounds->setTo(std::max(x - 2, 0.0), std::max(y - 2, 0.0), std::min(textWidth + 4, bounds->width),
                      std::min(textHeight + 4, bounds->height));
}

void TextEngine::indexGroups_() {
    if (indexedLayout_ == layouts_ && indexedLines_ == numLines) return;
    indexedLayout_ = layouts_;
    indexedLines_ = numLines;
    inTextOrder_ = true;
    firstGroupOfLine_.assign(static_cast<size_t>(std::max(numLines, 0)) + 1, -1);
    for (size_t i = 0; i < layoutGroups.size(); ++i) {
        const TextLayoutGroup& g = *layoutGroups[i];
        if (g.startIndex > g.endIndex || g.lineIndex < 0 || (i > 0 && layoutGroups[i - 1]->endIndex > g.startIndex)) {
            inTextOrder_ = false;
        }
        if (g.lineIndex >= 0 && g.lineIndex <= numLines && firstGroupOfLine_[static_cast<size_t>(g.lineIndex)] < 0) {
            firstGroupOfLine_[static_cast<size_t>(g.lineIndex)] = static_cast<int32_t>(i);
        }
    }
    LayoutWork::walked += static_cast<int64_t>(layoutGroups.size());
}

TextLayoutGroup* TextEngine::groupOfChar_(int32_t character) {
    indexGroups_();
    if (inTextOrder_) {
        // No group after the last one starting at or before the character can hold it.
        ++LayoutWork::walked;
        const auto after = std::partition_point(layoutGroups.begin(), layoutGroups.end(),
                                                [&](const Ref<TextLayoutGroup>& g) { return g->startIndex <= character; });
        if (after == layoutGroups.begin()) return nullptr;
        TextLayoutGroup* g = (after - 1)->get();
        return character < g->endIndex ? g : nullptr;
    }
    for (const Ref<TextLayoutGroup>& g : layoutGroups) {
        ++LayoutWork::walked;
        if (g->startIndex <= character && character < g->endIndex) return g.get();
    }
    return nullptr;
}

int32_t TextEngine::lineOfChar_(int32_t character) {
    indexGroups_();
    if (inTextOrder_) {
        // The walk stops at the first group ending at or after the character.
        ++LayoutWork::walked;
        const auto found = std::partition_point(layoutGroups.begin(), layoutGroups.end(),
                                                [&](const Ref<TextLayoutGroup>& g) { return g->endIndex < character; });
        if (found == layoutGroups.end()) return layoutGroups.empty() ? -1 : layoutGroups.back()->lineIndex;
        if (found != layoutGroups.begin() && (*found)->startIndex > character) return (*(found - 1))->lineIndex;
        return (*found)->lineIndex;
    }
    int32_t line = -1;
    for (const Ref<TextLayoutGroup>& g : layoutGroups) {
        ++LayoutWork::walked;
        if (g->startIndex > character && line >= 0) break;
        line = g->lineIndex;
        if (character <= g->endIndex) break;
    }
    return line;
}

int32_t TextEngine::firstGroupOn_(int32_t line) {
    indexGroups_();
    ++LayoutWork::walked;
    return line >= 0 && line < static_cast<int32_t>(firstGroupOfLine_.size()) ? firstGroupOfLine_[static_cast<size_t>(line)] : -1;
}

const std::u16string& TextEngine::set_text(const std::u16string& value) {
    text = value;
    return text;
}

std::optional<std::u16string> TextEngine::restrictText(const std::optional<std::u16string>& value) const {
    if (!value || !__restrictRegexp) return value;
    std::u16string joined;
    for (const std::u16string& piece : __restrictRegexp->split(*value)) joined += piece;
    return joined;
}

int32_t TextEngine::get_maxScrollV() const {
    if (numLines == 1 || lineHeights.empty()) return 1;
    double sum = 0;
    // Lines past the heights laid out (a count written by name) are as high as nothing.
    for (auto i = static_cast<int32_t>(std::min<int64_t>(numLines, static_cast<int64_t>(lineHeights.size()))) - 1; i >= 0; --i) {
        sum += at(lineHeights, i);
        if (sum > height - 4) {
            const int32_t result = sum < height ? i + 1 : i + 2;
            return std::max(result, 1);
        }
    }
    return 1;
}

int32_t TextEngine::get_scrollV() const {
    if (numLines == 1 || lineHeights.empty()) return 1;
    return std::min(scrollV, get_maxScrollV());
}

int32_t TextEngine::set_scrollV(int32_t value) {
    if (value < 1) value = 1;
    const int32_t limit = get_maxScrollV();
    if (value > limit) value = limit;
    scrollV = value;
    return scrollV;
}

int32_t TextEngine::get_bottomScrollV() const {
    if (numLines == 1 || lineHeights.empty()) return 1;
    const auto count = static_cast<int32_t>(lineHeights.size());
    double sum = static_cast<int32_t>(lineLeadings.size()) == count ? -lineLeadings.back() : 0;
    const int32_t visibleTop = get_scrollV();
    const int32_t start = std::max(visibleTop, 1);
    int32_t result = count;
    for (int32_t i = start - 1; i < count; ++i) {
        sum += lineHeights[static_cast<size_t>(i)];
        if (sum > height - 4) {
            result = sum < height ? i + 1 : i;
            break;
        }
    }
    return std::max(result, visibleTop);
}

double TextEngine::getFormatHeight(const TextFormat& format) {
    const Ref<Font> font = getFontInstance(format);
    double ascent = 0, descent = 0;
    formatMetrics_(format, font.get(), ascent, descent);
    return ascent + descent + format.leading.value_or(0);
}

Ref<Font> TextEngine::getFontInstance(const TextFormat& format) {
    const bool bold = format.bold.value_or(false);
    const bool italic = format.italic.value_or(false);
    if (format.font) {
        if (*format.font == "_sans" || *format.font == "_serif" || *format.font == "_typewriter") {
            if (Ref<Font> font = getDefaultFont(*format.font, bold, italic)) return font;
        }
        if (Ref<Font> font = findFontVariant(format)) return font;
    }
    return getDefaultFont("_serif", bold, italic);
}

Ref<Font> TextEngine::findFontVariant(const TextFormat& format) {
    const std::string family = format.font.value_or("_serif");
    const std::string base = ted::removeAll(ted::removeAll(family, " Normal"), " Regular");
    const bool bold = format.bold.value_or(false);
    const bool italic = format.italic.value_or(false);
    auto registered = [](const std::string& name) { return Font::__fontByName.count(name) != 0; };
    if (bold && italic && registered(base + " Bold Italic")) return findFont(base + " Bold Italic");
    if (bold && registered(base + " Bold")) return findFont(base + " Bold");
    if (italic && registered(base + " Italic")) return findFont(base + " Italic");
    return findFont(family);
}

Ref<Font> TextEngine::findFont(const std::optional<std::string>& name) {
    // Copied: initialising a font may register others.
    const std::vector<Ref<Font>> registered = Font::__registeredFonts;
    for (const Ref<Font>& font : registered) {
        if (!font) continue;
        const bool matches = name == font->name ||
                             (font->__fontPath && (name == font->__fontPath || name == font->__fontPathWithoutDirectory));
        if (matches && font->__initialize()) return font;
    }
    Ref<Font> loaded = Font::fromFile(name);
    if (!loaded) return nullptr;
    Font::__registeredFonts.push_back(loaded);
    Font::__fontByName[loaded->name] = loaded;
    return loaded;
}

Ref<Font> TextEngine::getDefaultFont(const std::string& name, bool bold, bool italic) {
    if (!__defaultFonts) {
        __defaultFonts.emplace();
        std::string directory = wren::system::System::get_fontsDirectory().value_or("");
        // The file names carry their own separator.
        while (!directory.empty() && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
        for (const auto& device : ted::kDeviceFonts) {
            DefaultFontSet set;
            set.normal = findFont(directory + device.files[0]);
            set.bold = findFont(directory + device.files[1]);
            set.italic = findFont(directory + device.files[2]);
            set.boldItalic = findFont(directory + device.files[3]);
            (*__defaultFonts)[device.name] = set;
        }
    }
    const auto found = __defaultFonts->find(name);
    if (found == __defaultFonts->end()) return nullptr;
    const DefaultFontSet& set = found->second;
    if (bold && italic && set.boldItalic) return set.boldItalic;
    if (italic && set.italic) return set.italic;
    if (bold && set.bold) return set.bold;
    return set.normal;
}

}  // namespace heron::text::_internal

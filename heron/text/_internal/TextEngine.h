// The layout state behind one text field: the field copies its size, flags and text here, and
// `update` rebuilds from scratch the layout groups, per-line metrics, alignment and bounds that the
// field's queries, the caret and selection code and the renderers read straight from these fields.
// Only the shaper and its glyph cache survive from one layout to the next. The static font lookup
// resolves a format to a registered font, a font file or one of the three device fonts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "heron/geom/Rectangle.h"
#include "heron/text/Font.h"
#include "heron/text/TextFormat.h"
#include "heron/text/_internal/ShapeCache.h"
#include "heron/text/_internal/TextFormatRange.h"
#include "heron/text/_internal/TextLayout.h"
#include "heron/text/_internal/TextLayoutGroup.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Regex.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace heron::text {
class TextField;
}

namespace heron::text::_internal {

namespace _TextEngine {
// The four faces of one device font; any may be missing.
struct DefaultFontSet {
    runtime::Ref<Font> bold;
    runtime::Ref<Font> boldItalic;
    runtime::Ref<Font> italic;
    runtime::Ref<Font> normal;
};
}  // namespace _TextEngine

class TextEngine : public runtime::Object {
    RUNTIME_CLASS(TextEngine);

    // `textField` is the field that makes and owns the engine.
    explicit TextEngine(TextField* textField);

    void update();
    void getLineBreaks();
    void getLayoutGroups();
    void getLineMeasurements();
    void setTextAlignment();
    void getBounds();

    const std::u16string& set_text(const std::u16string& value);
    [[nodiscard]] std::optional<std::u16string> restrictText(const std::optional<std::u16string>& value) const;

    [[nodiscard]] int32_t get_scrollV() const;
    int32_t set_scrollV(int32_t value);
    [[nodiscard]] int32_t get_maxScrollV() const;
    [[nodiscard]] int32_t get_bottomScrollV() const;

    [[nodiscard]] static double getFormatHeight(const TextFormat& format);
    [[nodiscard]] static runtime::Ref<Font> getFontInstance(const TextFormat& format);
    [[nodiscard]] static runtime::Ref<Font> findFontVariant(const TextFormat& format);
    [[nodiscard]] static runtime::Ref<Font> findFont(const std::optional<std::string>& name);
    [[nodiscard]] static runtime::Ref<Font> getDefaultFont(const std::string& name, bool bold, bool italic);
    // Ascent and descent of one line in `format`: the format's own fractions, else the font's
    // metrics, else the size and 0.185 of it.
    static void formatMetrics_(const TextFormat& format, const Font* font, double& ascent, double& descent);

    // The first group in list order with startIndex <= character < endIndex, null when none.
    [[nodiscard]] TextLayoutGroup* groupOfChar_(int32_t character);
    // The line that getLineIndexOfChar finds `character` on before it keeps it below numLines: that
    // of the first group ending at or after it, or of the group before the first one starting
    // after it; -1 without groups.
    [[nodiscard]] int32_t lineOfChar_(int32_t character);
    // The index of the first group on `line` (0 to numLines), -1 when none.
    [[nodiscard]] int32_t firstGroupOn_(int32_t line);

    // Reads at or past the end (and before the start) give 0.
    [[nodiscard]] static double at(const std::vector<double>& v, int32_t i) {
        return i >= 0 && i < static_cast<int32_t>(v.size()) ? v[static_cast<size_t>(i)] : 0;
    }

    runtime::Nullable<int32_t> antiAliasType;
    runtime::Nullable<int32_t> autoSize = 2;
    bool background = false;
    int32_t backgroundColor = 0xFFFFFF;
    bool border = false;
    int32_t borderColor = 0;
    int32_t bottomScrollV = 0;
    runtime::Ref<geom::Rectangle> bounds;
    bool embedFonts = false;
    runtime::Nullable<int32_t> gridFitType = 1;
    double height = 100;
    std::vector<runtime::Ref<TextLayoutGroup>> layoutGroups;
    std::vector<double> lineAscents;
    std::vector<int32_t> lineBreaks;
    std::vector<double> lineDescents;
    std::vector<double> lineLeadings;
    std::vector<double> lineHeights;
    std::vector<double> lineWidths;
    int32_t maxChars = 0;
    int32_t maxScrollH = 0;
    int32_t maxScrollV = 0;
    bool multiline = false;
    int32_t numLines = 1;
    int32_t scrollH = 0;
    int32_t scrollV = 1;
    bool selectable = true;
    double sharpness = 0;
    std::u16string text;
    runtime::Ref<geom::Rectangle> textBounds;
    double textHeight = 0;
    std::vector<runtime::Ref<TextFormatRange>> textFormatRanges;
    double textWidth = 0;
    runtime::Nullable<int32_t> type = 0;
    double width = 100;
    bool wordWrap = false;
    // The field that made the engine. An engine can be taken from its field by name and kept, or
    // given to another field, after its own field is gone: then it has none.
    runtime::Weak<TextField> textField;
    runtime::Ref<runtime::Regex16> __restrictRegexp;
    runtime::Ref<ShapeCache> __shapeCache;
    runtime::Ref<TextLayout> __textLayout;
    runtime::Nullable<bool> __useIntAdvances;
    runtime::Value __cairoFont;
    runtime::Ref<Font> __font;

    static std::optional<std::map<std::string, _TextEngine::DefaultFontSet>> __defaultFonts;

private:
    // The last group is skipped by measurement and bounds when it is empty, unless input.
    [[nodiscard]] bool skipsGroup_(size_t i) const;
    // Brings the queries' index up to the last layout.
    void indexGroups_();

    // Layouts made, and the one the index was made from.
    uint64_t layouts_ = 0;
    uint64_t indexedLayout_ = UINT64_MAX;
    int32_t indexedLines_ = 0;
    // The groups lie in text order, on lines from 0: each one's span ends where the next one's
    // starts or before. The queries then search them instead of walking them.
    bool inTextOrder_ = false;
    std::vector<int32_t> firstGroupOfLine_;
};

}  // namespace heron::text::_internal

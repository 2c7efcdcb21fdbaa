// The pass of a text engine that lays its text out into layout groups on numbered lines: its state
// and its steps, which two files define: TextEngineLayout.cpp the line building, OverlongRun.cpp the
// cutting of a run wider than a line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "heron/text/_internal/GlyphPosition.h"
#include "heron/text/_internal/LayoutWork.h"
#include "heron/text/_internal/RunRest.h"
#include "heron/text/_internal/TextEngine.h"
#include "heron/text/_internal/TextLayout.h"
#include "heron/text/_internal/TextLayoutGroup.h"
#include "runtime/Ref.h"

namespace heron::text::_internal {

// Texts up to this length are looked up in the shape cache by the text itself, which costs little.
inline constexpr int32_t kShortRun = 15;

// The state of one run of getLayoutGroups and the steps it is built from.
class LayoutPass {
public:
    explicit LayoutPass(TextEngine& engine)
        : e(engine), text(engine.text), length(static_cast<int32_t>(engine.text.size())) {}

    void run();

private:
    [[nodiscard]] bool isEmpty(const TextLayoutGroup* g) const { return g->startIndex == g->endIndex; }
    // The integer sum first, as the format's integers add; then a float.
    [[nodiscard]] double lineStartX() const {
        const int32_t sum = 2 + paraLeftMargin + paraBlockIndent + (paraFirstLine ? paraIndent : 0);
        return static_cast<double>(sum);
    }
    [[nodiscard]] double wrapLimit() const { return e.width - 2 - paraRightMargin - lineStartX(); }
    [[nodiscard]] int32_t findSpace(int32_t from) const {
        const size_t at = text.find(u' ', static_cast<size_t>(std::max(from, 0)));
        return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
    }
    [[nodiscard]] int32_t breakAt(int32_t index) const {
        return index < static_cast<int32_t>(e.lineBreaks.size()) ? e.lineBreaks[static_cast<size_t>(index)] : -1;
    }
    void advanceBreak() {
        prevBreak = nextBreak;
        ++breakNo;
        nextBreak = breakAt(breakNo);
    }

    TextLayout& prepareShaper();
    GlyphPositionsRef shapeRun(int32_t start, int32_t end);
    [[nodiscard]] ShapingSettings shapingNow();
    void extendOpenGroup(const GlyphPositionsRef& more);
    bool enterNextRange();
    void applyParagraphFormat();
    void applyLineFormat();
    void takeGroup(int32_t start, int32_t end);
    void fillGroup(const GlyphPositionsRef& positions, double width);
    void measureSpan(int32_t start, int32_t end);
    void enterRangeOnLine(int32_t at);
    void placeSpan(int32_t end);
    void closeLine();
    void reportLayoutFault();
    void wordLoop();
    [[nodiscard]] bool shouldWrap(int32_t wordEnd) const;
    void wrapWord(int32_t wordEnd);
    void placeWithWrap(int32_t end);
    void splitOverlongRun(int32_t end);
    void startRest(int32_t end);
    void cutRest(int32_t cut, int32_t end);
    void takePiece(int32_t start, int32_t end, std::vector<RestPiece>& into);
    [[nodiscard]] bool takeHeldPieces(int32_t start, int32_t end, size_t first, size_t last, std::vector<RestPiece>& into);
    [[nodiscard]] bool reshapeFrom(int32_t start, int32_t end, size_t first, size_t last, const ShapingSettings& shaping,
                                   std::vector<RestPiece>& into);
    [[nodiscard]] bool restWiderThanLine() const;

    TextEngine& e;
    const std::u16string& text;
    const int32_t length;

    runtime::Ref<TextFormat> curFormat;
    int32_t curRangeNo = -1;
    TextFormatRange* curRange = nullptr;
    runtime::Ref<Font> curFont;
    double runAscent = 0;
    double runDescent = 0;
    int32_t runLeading = 0;
    int32_t runHeight = 0;
    double lineMaxAscent = 0;
    int32_t lineMaxHeight = 0;
    int32_t paraAlign = TextFormatAlign::LEFT;
    int32_t paraBlockIndent = 0;
    int32_t paraIndent = 0;
    int32_t paraLeftMargin = 0;
    int32_t paraRightMargin = 0;
    bool paraFirstLine = true;
    runtime::Ref<TextLayoutGroup> openGroup;
    GlyphPositionsRef spanPositions;
    double spanWidth = 0;
    // What the last shapeRun's positions were shaped with, when that is known.
    std::optional<ShapingSettings> lastShaping;
    // spanPositions are one shaping in range `spanRange` with `spanShaping`, so a split may cut them.
    bool spanCuttable = false;
    ShapingSettings spanShaping;
    int32_t spanRange = -1;
    // The open group's joined array, which the pass alone holds: words are appended to it in place.
    std::shared_ptr<GlyphPositions> ownJoin;
    // The cutting of an overlong run (splitOverlongRun and the steps below it) keeps these between
    // the cuts of one run; nothing else reads them, and startRest sets them afresh for each run.
    //
    // `rest`: the glyph positions measureSpan(cursor, end) would give for what is left of the run,
    // as pieces of shapings already made, in text order, each piece starting where the one before
    // it ends. After the last cut it is empty or narrower than the line.
    RunRest rest;
    // `nextRest`: empty outside cutRest; inside it, the rest from the new cut being built, which
    // then changes places with `rest` (and is cleared before its next use).
    RunRest nextRest;
    // `restMatch`: inside cutRest, the first piece of `rest` that ends after the start of the piece
    // being taken. Pieces are taken in text order, so it only grows during one cut.
    size_t restMatch = 0;
    // `restMeasured`: spanPositions and spanWidth are exactly the rest, as measureSpan left them;
    // when false the rest exists only as pieces, and splitOverlongRun joins them once at its end.
    bool restMeasured = true;
    // `walkHeld`: the last walk over the format ranges ahead that cutRest made would be the same if
    // made again from here. It began in range `walkRange` with the shaper at size `walkEntrySize`,
    // left the shaper at `walkSize` when a range set one, and ended at `walkMerges` merges into
    // curFormat; the four are read only while it holds. Any cut that walks no range ahead, or
    // whose walk met a fault, drops it.
    bool walkHeld = false;
    int32_t walkRange = -1;
    int32_t walkEntrySize = 0;
    std::optional<int32_t> walkSize;
    uint64_t walkMerges = 0;
    // Formats merged into curFormat so far.
    uint64_t merges = 0;
    int32_t cursor = 0;
    double penX = 0;
    double lineY = 0;
    int32_t lineNo = 0;
    int32_t nextSpace = -1;
    int32_t prevSpace = -2;
    int32_t nextBreak = -1;
    int32_t breakNo = 0;
    int32_t prevBreak = -1;
};

}  // namespace heron::text::_internal

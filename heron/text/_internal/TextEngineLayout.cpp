// Line building: one pass over the text that cuts it at hard breaks, format range boundaries and,
// with word wrap, at wrap points, into layout groups placed on numbered lines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/LayoutWork.h"
#include "heron/text/_internal/RunRest.h"
#include "heron/text/_internal/TextEngine.h"
#include "wren/utils/Log.h"

namespace heron::text::_internal {

using runtime::Ref;

namespace {
namespace layout_pass_detail {

constexpr const char* kLayoutFault =
    "You found a bug in Heron's text code! Please save a copy of your project and create an issue on GitHub so we can "
    "fix this.";

// Texts up to this length are looked up in the shape cache by the text itself, which costs little.
constexpr int32_t kShortRun = 15;
// A run cut where the shaper marks it unsafe is shaped again from the cut over a window this long at
// first, twice as long each time no safe point is found in it.
constexpr int32_t kRestWindow = 64;
// What the end of a window may change reaches no further back than this.
constexpr int32_t kRestWindowMargin = 16;

void append(GlyphPositions& to, const GlyphPositions& more) {
    to.insert(to.end(), more.begin(), more.end());
    LayoutWork::copied += static_cast<int64_t>(more.size());
}

GlyphPositionsRef copyOf(GlyphPositions::const_iterator from, GlyphPositions::const_iterator to) {
    LayoutWork::copied += to - from;
    return std::make_shared<const GlyphPositions>(from, to);
}

double lastAdvance(const GlyphPositionsRef& p) { return p && !p->empty() ? p->back().advance.x : 0; }

// The state of one run of getLayoutGroups and the steps it is built from.
class LayoutPass {
public:
    explicit LayoutPass(TextEngine& engine)
        : e(engine), text(engine.text), length(static_cast<int32_t>(engine.text.size())) {}

    void run();

private:
    [[nodiscard]] bool isEmpty(const TextLayoutGroup* g) const { return g->startIndex == g->endIndex; }
    // The integer sum first, wrapping at 32 bits as the format's integers do; then a float.
    [[nodiscard]] double lineStartX() const {
        const uint32_t sum = 2u + static_cast<uint32_t>(paraLeftMargin) + static_cast<uint32_t>(paraBlockIndent) +
                             static_cast<uint32_t>(paraFirstLine ? paraIndent : 0);
        return static_cast<double>(static_cast<int32_t>(sum));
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

    Ref<TextFormat> curFormat;
    int32_t curRangeNo = -1;
    TextFormatRange* curRange = nullptr;
    Ref<Font> curFont;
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
    Ref<TextLayoutGroup> openGroup;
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
    // The rest of a run that splitOverlongRun cuts lines from: what measureSpan from the last cut to
    // the run's end gives, kept as pieces of earlier shapings so that a cut measures nothing again.
    RunRest rest;
    // The rest being made by cutRest, and the first piece of `rest` it has not passed yet.
    RunRest nextRest;
    size_t restMatch = 0;
    // The rest is spanPositions and spanWidth as measureSpan left them.
    bool restMeasured = true;
    // The last walk over the format ranges ahead that cutRest made, while walking again from the same
    // range would do the same: it began in range `walkRange` with the shaper at size `walkEntrySize`,
    // left it at `walkSize` when a range set one, and ended at `walkMerges` merges into curFormat.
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

// The shaper set for the current range, without its text.
TextLayout& LayoutPass::prepareShaper() {
    const TextFormat& rangeFormat = *curRange->format;
    if (!e.__textLayout) e.__textLayout = runtime::make<TextLayout>();
    TextLayout& layout = *e.__textLayout;
    layout.set_text(std::nullopt);
    layout.set_font(curFont);
    if (rangeFormat.size) layout.set_size(*rangeFormat.size);
    layout.letterSpacing = rangeFormat.letterSpacing.value_or(0);
    layout.autoHint = e.antiAliasType == 0 ? e.sharpness < 400 : true;
    return layout;
}

GlyphPositionsRef LayoutPass::shapeRun(int32_t start, int32_t end) {
    TextLayout& layout = prepareShaper();
    const auto from = static_cast<size_t>(std::clamp(start, 0, length));
    const auto to = static_cast<size_t>(std::clamp(end, 0, length));
    layout.set_text(text.substr(from, to > from ? to - from : 0));
    if (curFormat->align == TextFormatAlign::JUSTIFY) {
        GlyphPositionsRef positions = layout.get_positions();
        lastShaping = layout.shapedWith_;
        return positions;
    }
    if (!curRange->format->__cacheKey) curRange->format->__toCacheKey();
    GlyphPositionsRef positions = e.__shapeCache->cache(*curRange, layout);
    // A run the cache held was shaped as the long runs of its key were, when they agree.
    if (!layout.__dirty) {
        lastShaping = layout.shapedWith_;
    } else if (to > from + kShortRun) {
        lastShaping = e.__shapeCache->longRunShaping_(*curRange->format->__cacheKey);
    } else {
        lastShaping.reset();
    }
    return positions;
}

// What shapeRun in the current range would shape with now.
ShapingSettings LayoutPass::shapingNow() { return prepareShaper().nextShaping_(); }

// Adds `more` to the open group's positions: a new array the first time, which later words extend.
void LayoutPass::extendOpenGroup(const GlyphPositionsRef& more) {
    TextLayoutGroup& g = *openGroup;
    if (!ownJoin || g.positions.get() != ownJoin.get()) {
        auto joined = std::make_shared<GlyphPositions>();
        if (g.positions) append(*joined, *g.positions);
        ownJoin = std::move(joined);
        g.positions = ownJoin;
    }
    if (more) append(*ownJoin, *more);
}

bool LayoutPass::enterNextRange() {
    if (curRangeNo >= static_cast<int32_t>(e.textFormatRanges.size()) - 1) return false;
    ++curRangeNo;
    curRange = e.textFormatRanges[static_cast<size_t>(curRangeNo)].get();
    curFormat->__merge(*curRange->format);
    ++merges;
    curFont = TextEngine::getFontInstance(*curFormat);
    return true;
}

void LayoutPass::applyParagraphFormat() {
    paraFirstLine = true;
    paraAlign = curFormat->align.value_or(TextFormatAlign::LEFT);
    paraBlockIndent = curFormat->blockIndent.value_or(0);
    paraIndent = curFormat->indent.value_or(0);
    paraLeftMargin = curFormat->leftMargin.value_or(0);
    paraRightMargin = curFormat->rightMargin.value_or(0);
}

void LayoutPass::applyLineFormat() {
    TextEngine::formatMetrics_(*curFormat, curFont.get(), runAscent, runDescent);
    runLeading = curFormat->leading.value_or(0);
    // A size or leading far outside what a screen shows gives the nearest whole height there is.
    runHeight = runtime::toInt32(std::clamp(std::ceil(runAscent + runDescent + runLeading), -2147483648.0, 2147483647.0));
    lineMaxHeight = std::max(lineMaxHeight, runHeight);
    lineMaxAscent = std::max(lineMaxAscent, runAscent);
}

void LayoutPass::takeGroup(int32_t start, int32_t end) {
    // An empty group of a closed line may be all that line has (a line of one space that a wrap
    // trimmed, an empty justified word): it stays there, and only the current line's is taken over.
    if (!openGroup || !isEmpty(openGroup.get()) || openGroup->lineIndex < lineNo) {
        openGroup = runtime::make<TextLayoutGroup>(curRange->format, start, end);
        e.layoutGroups.push_back(openGroup);
    } else {
        openGroup->format = curRange->format;
        openGroup->startIndex = start;
        openGroup->endIndex = end;
    }
}

void LayoutPass::fillGroup(const GlyphPositionsRef& positions, double width) {
    TextLayoutGroup& g = *openGroup;
    g.positions = positions;
    g.offsetX = penX + lineStartX();
    g.ascent = runAscent;
    g.descent = runDescent;
    g.leading = runLeading;
    g.lineIndex = lineNo;
    g.offsetY = lineY + 2;
    g.width = width;
    g.height = runHeight;
}

void LayoutPass::measureSpan(int32_t start, int32_t end) {
    spanCuttable = false;
    if (start >= end) {
        spanPositions = emptyGlyphPositions();
        spanWidth = 0;
        return;
    }
    if (end <= curRange->end) {
        spanPositions = shapeRun(start, end);
        spanWidth = sumAdvances(*spanPositions);
        if (lastShaping) {
            spanCuttable = true;
            spanShaping = *lastShaping;
            spanRange = curRangeNo;
        }
        return;
    }
    int32_t pieceStart = start;
    int32_t pieceEnd = curRange->end;
    int32_t steps = 0;
    auto joined = std::make_shared<GlyphPositions>();
    spanPositions = joined;
    spanWidth = 0;
    // Ends: each pass enters the next format range, or stops at the last.
    while (true) {
        if (pieceStart != pieceEnd) append(*joined, *shapeRun(pieceStart, pieceEnd));
        if (pieceEnd == end) {
            spanWidth = sumAdvances(*spanPositions);
            break;
        }
        if (!enterNextRange()) {
            reportLayoutFault();
            break;
        }
        pieceStart = pieceEnd;
        pieceEnd = std::min(end, curRange->end);
        ++steps;
    }
    // Back to the range that was current at the start (its format merges in once more).
    curRangeNo -= steps + 1;
    enterNextRange();
}

// At the end of the current range, `at`: the next range's metrics count for the current line from
// here on. Not when a hard break ends the line at `at` and the next range starts after it (the line
// feed of a paragraph lies outside every range): that range is the next paragraph's, entered by
// the main loop once the line is closed, so a line is never taller than its own text.
void LayoutPass::enterRangeOnLine(int32_t at) {
    const auto next = static_cast<size_t>(curRangeNo + 1);
    if (at == nextBreak && next < e.textFormatRanges.size() && e.textFormatRanges[next]->start > at) return;
    enterNextRange();
    applyLineFormat();
}

void LayoutPass::placeSpan(int32_t end) {
    if (end <= curRange->end) {
        const GlyphPositionsRef p = shapeRun(cursor, end);
        const double w = sumAdvances(*p);
        takeGroup(cursor, end);
        fillGroup(p, w);
        penX += w;
        if (end == curRange->end) {
            openGroup = nullptr;
            enterRangeOnLine(end);
        }
    } else {
        // The ranges end before the text (a paragraph's line feed lies outside them): the line
        // still gets its empty group, as an empty line inside a range does, so that it is counted
        // and its characters lie on it.
        if (curRange->end < cursor) {
            takeGroup(cursor, cursor);
            fillGroup(emptyGlyphPositions(), 0);
        }
        // Ends: each pass enters the next format range, or stops at the last.
        while (true) {
            // A piece must never end before it starts.
            const int32_t pieceEnd = std::min(end, std::max(curRange->end, cursor));
            if (cursor != pieceEnd) {
                const GlyphPositionsRef p = shapeRun(cursor, pieceEnd);
                const double w = sumAdvances(*p);
                takeGroup(cursor, pieceEnd);
                fillGroup(p, w);
                penX += w;
                cursor = pieceEnd;
            }
            if (pieceEnd == curRange->end) openGroup = nullptr;
            if (pieceEnd == end) break;
            if (!enterNextRange()) {
                reportLayoutFault();
                break;
            }
            applyLineFormat();
        }
    }
    cursor = end;
}

void LayoutPass::closeLine() {
    applyLineFormat();
    for (auto it = e.layoutGroups.rbegin(); it != e.layoutGroups.rend(); ++it) {
        TextLayoutGroup& g = **it;
        if (g.lineIndex < lineNo) break;
        if (g.lineIndex == lineNo) {
            g.ascent = lineMaxAscent;
            g.height = lineMaxHeight;
        }
    }
    lineY += lineMaxHeight;
    lineMaxAscent = 0;
    lineMaxHeight = 0;
    ++lineNo;
    penX = 0;
    paraFirstLine = false;
}

void LayoutPass::reportLayoutFault() {
    wren::utils::Log::warn(kLayoutFault, wren::utils::PosInfos("heron.text._internal.TextEngine", "getLayoutGroups"));
}

bool LayoutPass::shouldWrap(int32_t wordEnd) const {
    if (!e.wordWrap) return false;
    if (penX + spanWidth <= wrapLimit()) return false;
    return !(!spanPositions->empty() && wordEnd == nextSpace + 1 &&
             penX + spanWidth - spanPositions->back().advance.x <= wrapLimit());
}

void LayoutPass::wrapWord(int32_t wordEnd) {
    if (paraAlign != TextFormatAlign::JUSTIFY && (openGroup || !e.layoutGroups.empty())) {
        TextLayoutGroup& prev = openGroup ? *openGroup : *e.layoutGroups.back();
        // Only the space that ends the previous line leaves it; a group that ends in a letter (the
        // word follows a hard break or no space yet) keeps its last character.
        const int32_t last = prev.endIndex - 1;
        if (prev.endIndex > prev.startIndex && last < length && text[static_cast<size_t>(last)] == u' ') {
            prev.width -= lastAdvance(prev.positions);
            prev.endIndex -= 1;
        }
    }
    int32_t moved = 0;
    for (auto i = static_cast<int32_t>(e.layoutGroups.size()) - 1; i >= 0; --i) {
        openGroup = e.layoutGroups[static_cast<size_t>(i)];
        // Only groups of the current line can belong to the word being wrapped.
        if (i > 0 && openGroup->startIndex > prevSpace && openGroup->lineIndex == lineNo) {
            ++moved;
        } else {
            break;
        }
    }
    // A line that holds nothing but this word's own groups already starts with the word: closing it
    // would leave it empty. That is the case after a justified paragraph's skipped space has wrapped
    // on its own, or after a split run's last cut, whenever the word is itself wider than a line.
    int32_t onLine = 0;
    for (auto it = e.layoutGroups.rbegin(); it != e.layoutGroups.rend() && (*it)->lineIndex == lineNo; ++it) ++onLine;
    if (cursor == prevSpace + 1 && onLine > moved) closeLine();
    penX = 0;
    if (moved > 0) {
        const size_t first = e.layoutGroups.size() - static_cast<size_t>(moved);
        const double shift = e.layoutGroups[first]->offsetX;
        for (size_t i = first; i < e.layoutGroups.size(); ++i) {
            TextLayoutGroup& g = *e.layoutGroups[i];
            g.offsetX -= shift;
            g.offsetY = lineY + 2;
            g.lineIndex = lineNo;
            penX += g.width;
        }
        openGroup = e.layoutGroups.back();
    }
    placeWithWrap(wordEnd);
}

void LayoutPass::placeWithWrap(int32_t end) {
    if (e.width >= 4 && e.wordWrap) splitOverlongRun(end);
    placeSpan(end);
}

void LayoutPass::splitOverlongRun(int32_t end) {
    const GlyphPositionsRef remaining = spanPositions;
    double runWidth = sumAdvances(*remaining);
    for (auto k = static_cast<int32_t>(remaining->size()) - 1; k >= 0; --k) {
        const int32_t at = cursor + k;
        if (at >= length) break;
        const char16_t c = text[static_cast<size_t>(at)];
        if (c != u' ' && c != u'\t') break;
        runWidth -= (*remaining)[static_cast<size_t>(k)].advance.x;
    }
    if (remaining->empty() || !(penX + runWidth > wrapLimit())) return;
    startRest(end);
    // Ends: each pass closes a line on one character of the rest at least, cut off the rest.
    do {
        int32_t i = 0;
        int32_t zeros = 0;
        double fit = 0;
        const int32_t count = rest.count();
        size_t piece = 0;
        size_t at = rest[0].from;
        while (penX + fit < wrapLimit() && i < count) {
            while (at == rest[piece].to) at = rest[++piece].from;
            const double advance = (*rest[piece].positions)[at++].advance.x;
            ++i;
            if (advance == 0) {
                ++zeros;
            } else {
                fit += advance;
            }
        }
        if (i == zeros) {
            i = zeros + 1;
        } else {
            while (i > 1 && penX + fit > wrapLimit()) {
                --i;
                if (i - zeros > 0) {
                    measureSpan(cursor, cursor + i - zeros);
                    fit = spanWidth;
                } else {
                    i = 1;
                    zeros = 0;
                    measureSpan(cursor, cursor + 1);
                    fit = 0;
                }
            }
        }
        const int32_t cut = std::min(cursor + i - zeros, end);
        placeSpan(cut);
        closeLine();
        cutRest(cut, end);
    } while (rest.count() > 0 && restWiderThanLine());
    if (!restMeasured) {
        spanPositions = rest.joined();
        LayoutWork::copied += static_cast<int64_t>(spanPositions->size());
        spanWidth = sumAdvances(*spanPositions);
    }
}

// The run just measured into spanPositions, from the cursor to `end`, is the first rest.
void LayoutPass::startRest(int32_t end) {
    rest.clear();
    rest.head().push_back(spanCuttable ? RestPiece::whole(spanPositions, cursor, end, spanRange, spanShaping)
                                       : RestPiece::whole(spanPositions, cursor, end, -1, std::nullopt));
    restMeasured = true;
    walkHeld = false;
}

// The rest from `cut` to `end` as measureSpan(cut, end) gives it: the same walk over the format
// ranges, and each range's piece taken from the rest held where that is what shaping it would give
// again, so that a long word split over many lines is shaped about once, not once a line.
void LayoutPass::cutRest(int32_t cut, int32_t end) {
    if (cut >= end) {
        measureSpan(cut, end);
        rest.clear();
        restMeasured = true;
        walkHeld = false;
        return;
    }
    nextRest.clear();
    restMatch = 0;
    restMeasured = false;
    if (end <= curRange->end) {
        takePiece(cut, end, nextRest.head());
        walkHeld = false;
        std::swap(rest, nextRest);
        return;
    }
    int32_t pieceStart = cut;
    int32_t pieceEnd = curRange->end;
    if (pieceStart != pieceEnd) takePiece(pieceStart, pieceEnd, nextRest.head());
    const int32_t entrySize = e.__textLayout ? e.__textLayout->size : -1;
    if (walkHeld && walkRange == curRangeNo && walkMerges == merges && walkEntrySize == entrySize) {
        // The walk ahead from here would merge the same formats into what they made last time and
        // take the same pieces: they stay, and the shaper is left as the walk left it.
        nextRest.setTail(rest.tail());
        if (walkSize) e.__textLayout->set_size(*walkSize);
        std::swap(rest, nextRest);
        return;
    }
    std::vector<RestPiece> tail;
    std::optional<int32_t> size;
    int32_t steps = 0;
    bool fault = false;
    while (pieceEnd != end) {
        if (!enterNextRange()) {
            reportLayoutFault();
            fault = true;
            break;
        }
        pieceStart = pieceEnd;
        pieceEnd = std::min(end, curRange->end);
        ++steps;
        if (pieceStart != pieceEnd) {
            takePiece(pieceStart, pieceEnd, tail);
            if (curRange->format->size) size = curRange->format->size;
        }
    }
    curRangeNo -= steps + 1;
    enterNextRange();
    nextRest.setTail(std::make_shared<const std::vector<RestPiece>>(std::move(tail)));
    std::swap(rest, nextRest);
    walkHeld = !fault;
    walkRange = curRangeNo;
    walkEntrySize = entrySize;
    walkSize = size;
    walkMerges = merges;
    if (fault) {
        // A walk past the last range measures what it found with no width.
        spanPositions = rest.joined();
        LayoutWork::copied += static_cast<int64_t>(spanPositions->size());
        spanWidth = 0;
        restMeasured = true;
    }
}

// What shapeRun(start, end) gives in the current range, onto `into`: the pieces held for that text
// where they are what it would give, otherwise shaped.
void LayoutPass::takePiece(int32_t start, int32_t end, std::vector<RestPiece>& into) {
    const size_t held = rest.pieces();
    while (restMatch < held && rest[restMatch].textEnd <= start) ++restMatch;
    // The held pieces of this range that run from the start, or before it, to the end.
    size_t last = restMatch;
    bool covered = restMatch < held && rest[restMatch].textAt <= start;
    while (covered) {
        const RestPiece& q = rest[last];
        if (q.range != curRangeNo || q.textEnd > end || (last > restMatch && q.textAt != rest[last - 1].textEnd)) {
            covered = false;
        } else if (q.textEnd == end) {
            break;
        } else if (++last == held) {
            covered = false;
        }
    }
    if (covered && takeHeldPieces(start, end, restMatch, last, into)) return;
    GlyphPositionsRef positions = shapeRun(start, end);
    RestPiece p = RestPiece::whole(std::move(positions), start, end, curRangeNo, lastShaping);
    p.cached = curFormat->align != TextFormatAlign::JUSTIFY;
    into.push_back(std::move(p));
}

// The held pieces first to last stand for the text from `start` to `end` when shapeRun would give
// what they hold: the cache's own array for that very text, or a shaping with the settings it would
// use and that the cache would not answer otherwise. Cut at `start` where the shaper marks it safe.
bool LayoutPass::takeHeldPieces(int32_t start, int32_t end, size_t first, size_t last, std::vector<RestPiece>& into) {
    const bool justify = curFormat->align == TextFormatAlign::JUSTIFY;
    const RestPiece& head = rest[first];
    if (first == last && head.cached && head.textAt == start && !justify) {
        prepareShaper();
        into.push_back(head);
        return true;
    }
    const ShapingSettings now = shapingNow();
    for (size_t k = first; k <= last; ++k) {
        if (!rest[k].shaping || !(*rest[k].shaping == now)) return false;
    }
    if (!justify) {
        if (end - start <= kShortRun) return false;
        if (!curRange->format->__cacheKey) curRange->format->__toCacheKey();
        if (!e.__shapeCache->longRunShapesAs_(*curRange->format->__cacheKey, static_cast<size_t>(end - start), now)) return false;
    }
    if (head.textAt != start) {
        if (!head.oneEach) return false;
        if (head.at(start).unsafeToBreak_) return reshapeFrom(start, end, first, last, now, into);
    }
    into.push_back(head.startingAt(start));
    for (size_t k = first + 1; k <= last; ++k) into.push_back(rest[k]);
    return true;
}

// The shaper marks the cut at `start` unsafe: the text from there shapes otherwise near it. A window
// from `start` is shaped afresh, longer each time, until a code unit where both it and the held
// pieces may be cut; the window stands for the text before that point and the pieces for the rest.
bool LayoutPass::reshapeFrom(int32_t start, int32_t end, size_t first, size_t last, const ShapingSettings& shaping,
                             std::vector<RestPiece>& into) {
    for (size_t k = first; k <= last; ++k) {
        if (!rest[k].oneEach) return false;
    }
    for (int32_t span = kRestWindow;; span = span > (end - start) / 2 ? end - start : span * 2) {
        const int32_t stop = end - start <= span ? end : start + span;
        TextLayout& layout = prepareShaper();
        layout.set_text(text.substr(static_cast<size_t>(start), static_cast<size_t>(stop - start)));
        const GlyphPositionsRef window = layout.get_positions();
        if (!(layout.shapedWith_ == shaping) || static_cast<int32_t>(window->size()) != stop - start) return false;
        RestPiece shaped = RestPiece::whole(window, start, stop, curRangeNo, shaping);
        if (stop == end) {
            into.push_back(std::move(shaped));
            return true;
        }
        size_t k = first;
        for (int32_t at = start + 1; at <= stop - kRestWindowMargin; ++at) {
            while (rest[k].textEnd <= at) ++k;
            if (shaped.at(at).unsafeToBreak_ || rest[k].at(at).unsafeToBreak_) continue;
            shaped.to = static_cast<size_t>(at - start);
            shaped.textEnd = at;
            into.push_back(std::move(shaped));
            into.push_back(rest[k].startingAt(at));
            for (++k; k <= last; ++k) into.push_back(rest[k]);
            return true;
        }
    }
}

// penX plus the width of the rest, summed in order as sumAdvances does, past the wrap limit. Where no
// advance is negative the sum only grows, so it is read only as far as the line reaches.
bool LayoutPass::restWiderThanLine() const {
    if (restMeasured) return penX + spanWidth > wrapLimit();
    const double limit = wrapLimit();
    const bool rising = rest.rising();
    double sum = 0;
    for (size_t k = 0; k < rest.pieces(); ++k) {
        const RestPiece& p = rest[k];
        for (size_t i = p.from; i < p.to; ++i) {
            sum += (*p.positions)[i].advance.x;
            if (rising && penX + sum > limit) return true;
        }
    }
    return penX + sum > limit;
}

void LayoutPass::wordLoop() {
    if (openGroup && !isEmpty(openGroup.get())) openGroup = nullptr;
    while (cursor < length) {
        int32_t wordEnd = nextSpace == -1 ? nextBreak
                                          : (nextBreak > -1 && nextBreak < nextSpace + 1 ? nextBreak : nextSpace + 1);
        if (wordEnd == -1) wordEnd = length;
        measureSpan(cursor, wordEnd);
        if (paraAlign == TextFormatAlign::JUSTIFY) {
            if (!spanPositions->empty() && cursor == prevSpace) {
                ++cursor;
                const double first = spanPositions->front().advance.x;
                spanPositions = copyOf(spanPositions->begin() + 1, spanPositions->end());
                spanWidth -= first;
                penX += first;
            }
            if (!spanPositions->empty() && wordEnd == nextSpace + 1) {
                --wordEnd;
                const double last = spanPositions->back().advance.x;
                spanPositions = copyOf(spanPositions->begin(), spanPositions->end() - 1);
                spanWidth -= last;
            }
        }
        if (shouldWrap(wordEnd)) {
            wrapWord(wordEnd);
        } else if (openGroup && cursor == nextSpace && prevSpace != nextSpace - 1) {
            if (paraAlign != TextFormatAlign::JUSTIFY) {
                openGroup->endIndex = nextSpace;
                extendOpenGroup(spanPositions);
                openGroup->width += spanWidth;
            }
            penX += spanWidth;
            cursor = wordEnd;
        } else if (!openGroup || paraAlign == TextFormatAlign::JUSTIFY) {
            placeWithWrap(wordEnd);
            if (cursor == length) closeLine();
        } else {
            const int32_t pieceEnd = std::min(wordEnd, std::max(curRange->end, cursor));
            if (pieceEnd < wordEnd) {
                spanPositions = shapeRun(cursor, pieceEnd);
                spanWidth = sumAdvances(*spanPositions);
                spanCuttable = false;
            }
            openGroup->endIndex = pieceEnd;
            extendOpenGroup(spanPositions);
            openGroup->width += spanWidth;
            penX += spanWidth;
            if (pieceEnd == curRange->end) {
                openGroup = nullptr;
                enterRangeOnLine(pieceEnd);
                cursor = pieceEnd;
                if (pieceEnd != wordEnd) placeSpan(wordEnd);
            }
            if (nextBreak == wordEnd) ++wordEnd;
            cursor = wordEnd;
            if (wordEnd == length) {
                closeLine();
                if (nextBreak != -1) advanceBreak();
            }
        }
        const int32_t found = findSpace(cursor);
        prevSpace = nextSpace;
        nextSpace = found;
        if ((nextBreak > -1 && cursor >= nextBreak && (nextSpace > nextBreak || nextSpace == -1)) || cursor > length) break;
    }
}

void LayoutPass::run() {
    e.layoutGroups.clear();
    if (text.empty() || e.textFormatRanges.empty()) return;
    curFormat = TextField::defaultTextFormatInstance_()->clone();
    nextSpace = findSpace(0);
    nextBreak = breakAt(0);
    enterNextRange();
    applyParagraphFormat();
    applyLineFormat();
    const int32_t limit = length + 1;
    while (cursor < limit) {
        if (nextBreak > -1 && (nextSpace == -1 || nextBreak < nextSpace)) {
            if (cursor <= nextBreak) {
                measureSpan(cursor, nextBreak);
                placeWithWrap(nextBreak);
                openGroup = nullptr;
            } else if (openGroup && !isEmpty(openGroup.get())) {
                if (openGroup->endIndex == nextSpace) openGroup->width -= lastAdvance(openGroup->positions);
                openGroup = nullptr;
            }
            closeLine();
            if (curRange->end == nextBreak) {
                enterNextRange();
                applyLineFormat();
            }
            cursor = nextBreak + 1;
            advanceBreak();
            applyParagraphFormat();
        } else if (nextSpace <= -1) {
            if (cursor < length) {
                measureSpan(cursor, length);
                placeWithWrap(length);
                closeLine();
            }
            ++cursor;
        } else {
            wordLoop();
        }
    }
    if (prevBreak > -1 && prevBreak == cursor - 2) {
        takeGroup(cursor - 1, cursor - 1);
        TextLayoutGroup& g = *openGroup;
        g.positions = emptyGlyphPositions();
        g.ascent = runAscent;
        g.descent = runDescent;
        g.leading = runLeading;
        g.lineIndex = lineNo;
        g.offsetX = lineStartX();
        g.offsetY = lineY + 2;
        g.width = 0;
        g.height = runHeight;
    }
}

}  // namespace layout_pass_detail
}  // namespace

void TextEngine::getLayoutGroups() {
    ++layouts_;
    layout_pass_detail::LayoutPass(*this).run();
}

}  // namespace heron::text::_internal

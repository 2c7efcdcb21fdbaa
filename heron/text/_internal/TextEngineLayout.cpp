// Line building: one pass over the text that cuts it at hard breaks, format range boundaries and,
// with word wrap, at wrap points, into layout groups placed on numbered lines.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/LayoutPass.h"
#include "wren/utils/Log.h"

namespace heron::text::_internal {

namespace {
namespace layout_pass_detail {

constexpr const char* kLayoutFault =
    "You found a bug in Heron's text code! Please save a copy of your project and create an issue on GitHub so we can "
    "fix this.";

void append(GlyphPositions& to, const GlyphPositions& more) {
    to.insert(to.end(), more.begin(), more.end());
    LayoutWork::copied += static_cast<int64_t>(more.size());
}

GlyphPositionsRef copyOf(GlyphPositions::const_iterator from, GlyphPositions::const_iterator to) {
    LayoutWork::copied += to - from;
    return std::make_shared<const GlyphPositions>(from, to);
}

double lastAdvance(const GlyphPositionsRef& p) { return p && !p->empty() ? p->back().advance.x : 0; }

}  // namespace layout_pass_detail
}  // namespace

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
        if (g.positions) layout_pass_detail::append(*joined, *g.positions);
        ownJoin = std::move(joined);
        g.positions = ownJoin;
    }
    if (more) layout_pass_detail::append(*ownJoin, *more);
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
        if (pieceStart != pieceEnd) layout_pass_detail::append(*joined, *shapeRun(pieceStart, pieceEnd));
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
    wren::utils::Log::warn(layout_pass_detail::kLayoutFault, wren::utils::PosInfos("heron.text._internal.TextEngine", "getLayoutGroups"));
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
            prev.width -= layout_pass_detail::lastAdvance(prev.positions);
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
                spanPositions = layout_pass_detail::copyOf(spanPositions->begin() + 1, spanPositions->end());
                spanWidth -= first;
                penX += first;
            }
            if (!spanPositions->empty() && wordEnd == nextSpace + 1) {
                --wordEnd;
                const double last = spanPositions->back().advance.x;
                spanPositions = layout_pass_detail::copyOf(spanPositions->begin(), spanPositions->end() - 1);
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
                if (openGroup->endIndex == nextSpace) openGroup->width -= layout_pass_detail::lastAdvance(openGroup->positions);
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

void TextEngine::getLayoutGroups() {
    ++layouts_;
    LayoutPass(*this).run();
}

}  // namespace heron::text::_internal

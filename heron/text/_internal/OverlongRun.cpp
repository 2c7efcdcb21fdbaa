// The cutting of a run wider than a line into lines: each cut takes what fits off the front of the
// rest, and the rest is kept as pieces of shapings already made, so a long word is shaped about once
// and not once a line.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/LayoutPass.h"

namespace heron::text::_internal {

namespace {
namespace overlong_run_detail {
// A run cut where the shaper marks it unsafe is shaped again from the cut over a window this long at
// first, twice as long each time no safe point is found in it.
constexpr int32_t kRestWindow = 64;
// What the end of a window may change reaches no further back than this.
constexpr int32_t kRestWindowMargin = 16;
}  // namespace overlong_run_detail
}  // namespace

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
    // Each pass doubles the window until it reaches `end`, and the pass that shapes up to `end` returns.
    for (int32_t span = overlong_run_detail::kRestWindow;; span = span > (end - start) / 2 ? end - start : span * 2) {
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
        for (int32_t at = start + 1; at <= stop - overlong_run_detail::kRestWindowMargin; ++at) {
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

}  // namespace heron::text::_internal

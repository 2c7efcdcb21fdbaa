// The rest of a run that line building splits over lines, as the glyph positions a measure of it
// would give, kept as pieces of shapings already made: the pieces of the format range it starts
// in, then those of the ranges after it. The layout cuts a line off the front without measuring
// the rest again, and shares the pieces after the first range between the cuts that leave them as
// they are.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "heron/text/_internal/GlyphPosition.h"
#include "heron/text/_internal/TextLayout.h"

namespace heron::text::_internal {

// Part of a run measured in one format range: positions[from, to) stand for the code units from
// `textAt` to `textEnd`, one position each when `oneEach`.
struct RestPiece {
    GlyphPositionsRef positions;
    size_t from = 0;
    size_t to = 0;
    int32_t textAt = 0;
    int32_t textEnd = 0;
    int32_t range = -1;
    bool oneEach = false;
    // `positions` is the shape cache's own array for the text of the piece.
    bool cached = false;
    // What the positions were shaped with, when that is known.
    std::optional<ShapingSettings> shaping;
    // No advance in the whole array is negative (or not a number).
    bool rising = true;

    // All of `positions`, for the code units from `at` to `end`, shaped in `range`.
    static RestPiece whole(GlyphPositionsRef positions, int32_t at, int32_t end, int32_t range,
                           std::optional<ShapingSettings> shaping) {
        RestPiece p;
        p.to = positions->size();
        p.textAt = at;
        p.textEnd = end;
        p.range = range;
        p.oneEach = p.count() == end - at;
        p.shaping = std::move(shaping);
        p.rising = std::all_of(positions->begin(), positions->end(), [](const GlyphPosition& g) { return g.advance.x >= 0; });
        p.positions = std::move(positions);
        return p;
    }

    [[nodiscard]] int32_t count() const { return static_cast<int32_t>(to - from); }
    [[nodiscard]] const GlyphPosition& at(int32_t code) const { return (*positions)[from + static_cast<size_t>(code - textAt)]; }
    // The piece from the code unit `code` on.
    [[nodiscard]] RestPiece startingAt(int32_t code) const {
        RestPiece p = *this;
        p.from += static_cast<size_t>(code - textAt);
        p.textAt = code;
        p.cached = cached && code == textAt;
        return p;
    }
};

class RunRest {
public:
    using Tail = std::shared_ptr<const std::vector<RestPiece>>;

    void clear() {
        head_.clear();
        setTail(nullptr);
    }
    // The pieces of the range the rest starts in.
    [[nodiscard]] std::vector<RestPiece>& head() { return head_; }
    [[nodiscard]] const Tail& tail() const { return tail_; }
    void setTail(Tail tail) {
        tail_ = std::move(tail);
        tailCount_ = 0;
        tailRising_ = true;
        if (!tail_) return;
        for (const RestPiece& p : *tail_) {
            tailCount_ += p.count();
            tailRising_ = tailRising_ && p.rising;
        }
    }

    [[nodiscard]] size_t pieces() const { return head_.size() + (tail_ ? tail_->size() : 0); }
    [[nodiscard]] const RestPiece& operator[](size_t i) const { return i < head_.size() ? head_[i] : (*tail_)[i - head_.size()]; }
    // Positions in all the pieces.
    [[nodiscard]] int32_t count() const {
        int32_t count = tailCount_;
        for (const RestPiece& p : head_) count += p.count();
        return count;
    }
    // No piece has a negative advance.
    [[nodiscard]] bool rising() const {
        return tailRising_ && std::all_of(head_.begin(), head_.end(), [](const RestPiece& p) { return p.rising; });
    }
    // All the positions in one new array.
    [[nodiscard]] std::shared_ptr<GlyphPositions> joined() const {
        auto joined = std::make_shared<GlyphPositions>();
        joined->reserve(static_cast<size_t>(count()));
        for (size_t i = 0; i < pieces(); ++i) {
            const RestPiece& p = (*this)[i];
            joined->insert(joined->end(), p.positions->begin() + static_cast<std::ptrdiff_t>(p.from),
                           p.positions->begin() + static_cast<std::ptrdiff_t>(p.to));
        }
        return joined;
    }

private:
    std::vector<RestPiece> head_;
    Tail tail_;
    int32_t tailCount_ = 0;
    bool tailRising_ = true;
};

}  // namespace heron::text::_internal

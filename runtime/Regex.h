// Regular expressions with Perl-compatible syntax, over UTF-8 strings (Regex) or UTF-16 text
// (Regex16, for the text classes that index in UTF-16 code units). Positions and lengths are in
// code units of the string type: bytes for Regex, UTF-16 units for Regex16.
//
// Options: "i" case-insensitive, "g" global (replace, map and split act on every match instead
// of the first), "m" multi-line anchors, "s" dot matches newlines, "u" accepted (text is always
// Unicode). Every match runs under match, depth and heap limits, and a global replace, map or
// split under one limit for the whole operation (growing with the text's length), so no pattern
// and input can hang the program: a search that exceeds them throws runtime::Exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace runtime {

template <class Char>
class BasicRegex : public Object {
public:
    using String = std::basic_string<Char>;
    using StringView = std::basic_string_view<Char>;

    struct Position {
        int32_t pos = 0;
        int32_t len = 0;
    };

    // Throws "Invalid regular expression /<pattern>/: <reason> at offset N" for a bad pattern and
    // "Invalid regular expression option: <c>" for an unknown option letter.
    BasicRegex(std::string_view pattern, std::string_view options = {});
    ~BasicRegex() override;
    BasicRegex(const BasicRegex&) = delete;
    BasicRegex& operator=(const BasicRegex&) = delete;

    // Searches `s` from its start and remembers the match (and `s`) for matched*().
    bool match(StringView s);
    // Searches the part of `s` from `pos` of `len` units (to the end when `len` < 0); positions
    // stay relative to the whole of `s`. A `pos` outside `s` finds nothing.
    bool matchSub(StringView s, int32_t pos, int32_t len = -1);
    // Group `n` of the remembered match (0 is the whole match); nullopt when the group took no
    // part. Throws "No regular expression match" without a match and "Invalid group N" for a
    // group the pattern does not have.
    [[nodiscard]] std::optional<String> matched(int32_t n) const;
    // The text before and after the remembered match.
    [[nodiscard]] String matchedLeft() const;
    [[nodiscard]] String matchedRight() const;
    [[nodiscard]] Position matchedPos() const;
    // Start and length of group `n`; pos -1 when the group took no part.
    [[nodiscard]] Position matchedGroupPos(int32_t n) const;
    [[nodiscard]] int32_t groupCount() const noexcept { return groups_; }
    [[nodiscard]] bool global() const noexcept { return global_; }

    // Replaces the first match (every match with "g") by `by`, where "$1".."$9" stand for the
    // groups (a group that took no part gives "") and "$$" for one "$".
    [[nodiscard]] String replace(StringView s, StringView by);
    // Replaces the first match (every match with "g") by what `f` returns; inside `f` this object
    // holds that match, so f can read matched(n).
    [[nodiscard]] String map(StringView s, const std::function<String(BasicRegex&)>& f);
    // Splits `s` at the first match (at every match with "g"). An empty match at the very start or
    // end of `s` does not split.
    [[nodiscard]] std::vector<String> split(StringView s);

private:
    // Searches from `start` within the first `end` units; updates the remembered match. With a
    // budget, the search draws its match limit from it (see the source).
    bool search(size_t start, size_t end, uint64_t* budget = nullptr);
    [[nodiscard]] static uint64_t operationBudget(size_t length);
    [[nodiscard]] static size_t nextStart(StringView text, size_t at);  // one character on, past an empty match
    void requireMatch() const;

    void* code_ = nullptr;
    void* matchData_ = nullptr;
    void* context_ = nullptr;
    bool global_ = false;
    int32_t groups_ = 0;
    String subject_;
    uint64_t generation_ = 0;  // bumped whenever subject_ is replaced
    std::vector<size_t> ovector_;  // empty when there is no remembered match
};

extern template class BasicRegex<char>;
extern template class BasicRegex<char16_t>;

using Regex = BasicRegex<char>;
using Regex16 = BasicRegex<char16_t>;

}  // namespace runtime

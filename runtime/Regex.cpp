#include "runtime/Regex.h"

#include <algorithm>

#define PCRE2_CODE_UNIT_WIDTH 0
#include <pcre2.h>

#include "runtime/Exception.h"
#include "runtime/Utf.h"

namespace runtime {

namespace {
namespace regex_detail {

// Bounds every search: a backtracking blow-up ends in an error in well under a second instead of
// hanging the program, while the system's own patterns stay far below these figures.
constexpr uint32_t kMatchLimit = 1'000'000;
constexpr uint32_t kDepthLimit = 100'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

// A global replace, map or split runs one search per match, each under its own limit, so the
// whole operation is bounded as well: by one search's limit plus an allowance per unit of text.
// PCRE2 does not say how much of a limit a search used, so each search first runs under a small
// limit that grows fourfold while it is exceeded, and the operation is charged the limits it ran
// under: at most four times the real work, and never less.
constexpr uint64_t kOperationAllowancePerUnit = 64;
constexpr uint32_t kFirstSearchLimit = 16;

template <class Char>
struct Pcre;

template <>
struct Pcre<char> {
    using Code = pcre2_code_8;
    using MatchData = pcre2_match_data_8;
    using Context = pcre2_match_context_8;
    using Sptr = PCRE2_SPTR8;

    static std::string pattern(std::string_view p) { return std::string(p); }
    static Code* compile(const std::string& p, uint32_t options, int* error, PCRE2_SIZE* offset) {
        return pcre2_compile_8(reinterpret_cast<Sptr>(p.data()), p.size(), options, error, offset, nullptr);
    }
    static std::string errorText(int code) {
        PCRE2_UCHAR8 buf[256];
        pcre2_get_error_message_8(code, buf, sizeof buf);
        return reinterpret_cast<const char*>(buf);
    }
    static void freeCode(void* c) { pcre2_code_free_8(static_cast<Code*>(c)); }
    static void* matchData(void* c) { return pcre2_match_data_create_from_pattern_8(static_cast<Code*>(c), nullptr); }
    static void freeMatchData(void* m) { pcre2_match_data_free_8(static_cast<MatchData*>(m)); }
    static void* context() {
        Context* c = pcre2_match_context_create_8(nullptr);
        pcre2_set_match_limit_8(c, kMatchLimit);
        pcre2_set_depth_limit_8(c, kDepthLimit);
        pcre2_set_heap_limit_8(c, kHeapLimitKiB);
        return c;
    }
    static void freeContext(void* c) { pcre2_match_context_free_8(static_cast<Context*>(c)); }
    static void setMatchLimit(void* c, uint32_t limit) { pcre2_set_match_limit_8(static_cast<Context*>(c), limit); }
    static int captureCount(void* c) {
        uint32_t n = 0;
        pcre2_pattern_info_8(static_cast<Code*>(c), PCRE2_INFO_CAPTURECOUNT, &n);
        return static_cast<int>(n);
    }
    static int match(void* code, const std::string& s, size_t end, size_t start, void* md, void* ctx) {
        return pcre2_match_8(static_cast<Code*>(code), reinterpret_cast<Sptr>(s.data()), end, start, 0,
                             static_cast<MatchData*>(md), static_cast<Context*>(ctx));
    }
    static PCRE2_SIZE* ovector(void* md) { return pcre2_get_ovector_pointer_8(static_cast<MatchData*>(md)); }
    static bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
};

template <>
struct Pcre<char16_t> {
    using Code = pcre2_code_16;
    using MatchData = pcre2_match_data_16;
    using Context = pcre2_match_context_16;
    using Sptr = PCRE2_SPTR16;

    static std::u16string pattern(std::string_view p) { return utf::toUtf16(p); }
    static Code* compile(const std::u16string& p, uint32_t options, int* error, PCRE2_SIZE* offset) {
        return pcre2_compile_16(reinterpret_cast<Sptr>(p.data()), p.size(), options, error, offset, nullptr);
    }
    static std::string errorText(int code) {
        PCRE2_UCHAR16 buf[256];
        int n = pcre2_get_error_message_16(code, buf, 256);
        std::u16string text;
        for (int i = 0; i < n && buf[i]; ++i) text += static_cast<char16_t>(buf[i]);
        return utf::toUtf8(text);
    }
    static void freeCode(void* c) { pcre2_code_free_16(static_cast<Code*>(c)); }
    static void* matchData(void* c) { return pcre2_match_data_create_from_pattern_16(static_cast<Code*>(c), nullptr); }
    static void freeMatchData(void* m) { pcre2_match_data_free_16(static_cast<MatchData*>(m)); }
    static void* context() {
        Context* c = pcre2_match_context_create_16(nullptr);
        pcre2_set_match_limit_16(c, kMatchLimit);
        pcre2_set_depth_limit_16(c, kDepthLimit);
        pcre2_set_heap_limit_16(c, kHeapLimitKiB);
        return c;
    }
    static void freeContext(void* c) { pcre2_match_context_free_16(static_cast<Context*>(c)); }
    static void setMatchLimit(void* c, uint32_t limit) { pcre2_set_match_limit_16(static_cast<Context*>(c), limit); }
    static int captureCount(void* c) {
        uint32_t n = 0;
        pcre2_pattern_info_16(static_cast<Code*>(c), PCRE2_INFO_CAPTURECOUNT, &n);
        return static_cast<int>(n);
    }
    static int match(void* code, const std::u16string& s, size_t end, size_t start, void* md, void* ctx) {
        return pcre2_match_16(static_cast<Code*>(code), reinterpret_cast<Sptr>(s.data()), end, start, 0,
                              static_cast<MatchData*>(md), static_cast<Context*>(ctx));
    }
    static PCRE2_SIZE* ovector(void* md) { return pcre2_get_ovector_pointer_16(static_cast<MatchData*>(md)); }
    static bool continuation(char16_t c) { return utf::isLowSurrogate(c); }
};

}  // namespace regex_detail
}  // namespace

template <class Char>
BasicRegex<Char>::BasicRegex(std::string_view pattern, std::string_view options) {
    using P = regex_detail::Pcre<Char>;
    uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    for (char o : options) {
        switch (o) {
            case 'i': flags |= PCRE2_CASELESS; break;
            case 'm': flags |= PCRE2_MULTILINE; break;
            case 's': flags |= PCRE2_DOTALL; break;
            case 'g': global_ = true; break;
            case 'u': break;
            default: throw Exception(std::string("Invalid regular expression option: ") + o);
        }
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    auto text = P::pattern(pattern);
    auto* code = P::compile(text, flags, &error, &offset);
    if (!code) {
        throw Exception("Invalid regular expression /" + std::string(pattern) + "/: " + P::errorText(error) +
                        " at offset " + std::to_string(offset));
    }
    code_ = code;
    matchData_ = P::matchData(code_);
    context_ = P::context();
    groups_ = P::captureCount(code_);
    if (!matchData_ || !context_) {
        P::freeCode(code_);
        if (matchData_) P::freeMatchData(matchData_);
        if (context_) P::freeContext(context_);
        throw Exception("Out of memory compiling regular expression /" + std::string(pattern) + "/");
    }
}

template <class Char>
BasicRegex<Char>::~BasicRegex() {
    using P = regex_detail::Pcre<Char>;
    P::freeContext(context_);
    P::freeMatchData(matchData_);
    P::freeCode(code_);
}

template <class Char>
bool BasicRegex<Char>::search(size_t start, size_t end, uint64_t* budget) {
    using P = regex_detail::Pcre<Char>;
    int rc = 0;
    if (!budget) {
        rc = P::match(code_, subject_, end, start, matchData_, context_);
    } else {
        uint64_t limit = regex_detail::kFirstSearchLimit;
        // Ends: the limit grows fourfold a pass up to kMatchLimit, the last pass it allows.
        for (;;) {
            limit = std::min({limit, uint64_t{regex_detail::kMatchLimit}, *budget});
            P::setMatchLimit(context_, static_cast<uint32_t>(limit));
            rc = P::match(code_, subject_, end, start, matchData_, context_);
            *budget -= limit;
            if (rc != PCRE2_ERROR_MATCHLIMIT || limit == regex_detail::kMatchLimit || *budget == 0) break;
            limit *= 4;
        }
        P::setMatchLimit(context_, regex_detail::kMatchLimit);
    }
    if (rc == PCRE2_ERROR_NOMATCH) {
        ovector_.clear();
        return false;
    }
    if (rc < 0) {
        ovector_.clear();
        throw Exception("Regular expression error: " + P::errorText(rc));
    }
    const PCRE2_SIZE* ov = P::ovector(matchData_);
    size_t pairs = static_cast<size_t>(groups_) + 1;
    ovector_.assign(ov, ov + 2 * pairs);
    // Groups at or past rc took no part in the match.
    for (size_t g = static_cast<size_t>(rc); g < pairs; ++g) ovector_[2 * g] = ovector_[2 * g + 1] = PCRE2_UNSET;
    return true;
}

template <class Char>
uint64_t BasicRegex<Char>::operationBudget(size_t length) {
    return regex_detail::kMatchLimit + regex_detail::kOperationAllowancePerUnit * (uint64_t{length} + 1);
}

template <class Char>
size_t BasicRegex<Char>::nextStart(StringView text, size_t at) {
    ++at;
    while (at < text.size() && regex_detail::Pcre<Char>::continuation(text[at])) ++at;
    return at;
}

template <class Char>
void BasicRegex<Char>::requireMatch() const {
    if (ovector_.empty()) throw Exception("No regular expression match");
}

template <class Char>
bool BasicRegex<Char>::match(StringView s) {
    subject_.assign(s);
    ++generation_;
    return search(0, subject_.size());
}

template <class Char>
bool BasicRegex<Char>::matchSub(StringView s, int32_t pos, int32_t len) {
    subject_.assign(s);
    ++generation_;
    if (pos < 0 || static_cast<size_t>(pos) > subject_.size()) {
        ovector_.clear();
        return false;
    }
    size_t end = subject_.size();
    if (len >= 0) end = std::min(end, static_cast<size_t>(pos) + static_cast<size_t>(len));
    return search(static_cast<size_t>(pos), end);
}

template <class Char>
std::optional<typename BasicRegex<Char>::String> BasicRegex<Char>::matched(int32_t n) const {
    requireMatch();
    if (n < 0 || n > groups_) throw Exception("Invalid group " + std::to_string(n));
    size_t a = ovector_[2 * static_cast<size_t>(n)], b = ovector_[2 * static_cast<size_t>(n) + 1];
    if (a == PCRE2_UNSET) return std::nullopt;
    return subject_.substr(a, b - a);
}

template <class Char>
typename BasicRegex<Char>::String BasicRegex<Char>::matchedLeft() const {
    requireMatch();
    return subject_.substr(0, ovector_[0]);
}

template <class Char>
typename BasicRegex<Char>::String BasicRegex<Char>::matchedRight() const {
    requireMatch();
    return subject_.substr(ovector_[1]);
}

template <class Char>
typename BasicRegex<Char>::Position BasicRegex<Char>::matchedPos() const {
    return matchedGroupPos(0);
}

template <class Char>
typename BasicRegex<Char>::Position BasicRegex<Char>::matchedGroupPos(int32_t n) const {
    requireMatch();
    if (n < 0 || n > groups_) throw Exception("Invalid group " + std::to_string(n));
    size_t a = ovector_[2 * static_cast<size_t>(n)], b = ovector_[2 * static_cast<size_t>(n) + 1];
    if (a == PCRE2_UNSET) return {-1, 0};
    return {static_cast<int32_t>(a), static_cast<int32_t>(b - a)};
}

template <class Char>
typename BasicRegex<Char>::String BasicRegex<Char>::map(StringView s, const std::function<String(BasicRegex&)>& f) {
    // The callback may run other searches on this object, so the text is kept apart.
    const String text(s);
    String out;
    size_t last = 0, from = 0;
    subject_ = text;
    uint64_t generation = ++generation_;
    uint64_t budget = operationBudget(text.size());
    // Ends: each pass moves `from` past the match's start, or stops.
    while (from <= text.size()) {
        if (generation_ != generation) {
            subject_ = text;
            generation = ++generation_;
        }
        if (!search(from, text.size(), global_ ? &budget : nullptr)) break;
        size_t a = ovector_[0], b = ovector_[1];
        out.append(text, last, a - last);
        out += f(*this);
        last = b;
        if (!global_) break;
        if (a == b) {
            if (b >= text.size()) break;
            size_t next = nextStart(text, b);
            out.append(text, b, next - b);
            last = from = next;
        } else {
            from = b;
        }
    }
    if (last < text.size()) out.append(text, last, String::npos);
    return out;
}

template <class Char>
typename BasicRegex<Char>::String BasicRegex<Char>::replace(StringView s, StringView by) {
    return map(s, [by](BasicRegex& r) {
        String out;
        for (size_t i = 0; i < by.size(); ++i) {
            Char c = by[i];
            if (c == Char('$') && i + 1 < by.size()) {
                Char d = by[i + 1];
                if (d == Char('$')) {
                    out += Char('$');
                    ++i;
                    continue;
                }
                if (d >= Char('1') && d <= Char('9')) {
                    int g = static_cast<int>(d - Char('0'));
                    if (g <= r.groupCount()) {
                        if (auto m = r.matched(g)) out += *m;
                    }
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        return out;
    });
}

template <class Char>
std::vector<typename BasicRegex<Char>::String> BasicRegex<Char>::split(StringView s) {
    subject_.assign(s);
    ++generation_;
    const size_t size = subject_.size();
    std::vector<String> out;
    size_t last = 0, from = 0;
    uint64_t budget = operationBudget(size);
    // Ends: each pass moves `from` past the match's start, or stops.
    while (from <= size && search(from, size, &budget)) {
        size_t a = ovector_[0], b = ovector_[1];
        if (a == b && (a == 0 || a >= size)) {
            if (a >= size) break;
            from = nextStart(subject_, a);
            continue;
        }
        out.push_back(subject_.substr(last, a - last));
        last = b;
        if (!global_) break;
        from = a == b ? nextStart(subject_, b) : b;
    }
    out.push_back(subject_.substr(last));
    return out;
}

template class BasicRegex<char>;
template class BasicRegex<char16_t>;

}  // namespace runtime

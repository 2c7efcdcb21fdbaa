#include "runtime/StringTools.h"

namespace runtime {

namespace {

template <class Char>
void replaceEvery(std::basic_string<Char>& text, std::basic_string_view<Char> from, std::basic_string_view<Char> to) {
    if (from.empty()) return;
    size_t at = text.find(from);
    if (at == std::basic_string<Char>::npos) return;
    std::basic_string<Char> out;
    out.reserve(text.size());
    size_t start = 0;
    for (; at != std::basic_string<Char>::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::basic_string<Char>::npos);
    text = std::move(out);
}

}  // namespace

void replaceAll(std::string& text, std::string_view from, std::string_view to) { replaceEvery(text, from, to); }

void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    replaceEvery(text, from, to);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace runtime

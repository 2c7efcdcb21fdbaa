#include "heron/net/URLVariables.h"

#include "runtime/ClassInfo.h"
#include "runtime/Utf.h"

#include <vector>

namespace heron::net {

namespace {
namespace urlvariables_detail {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;  // not a digit: counts as 0, as the decoder always has
}

}  // namespace urlvariables_detail
}  // namespace

runtime::Ref<runtime::DynamicObject> URLVariables::_new(const std::optional<std::string>& source) {
    auto variables = runtime::make<runtime::DynamicObject>();
    if (source) decode(*variables, *source);
    return variables;
}

void URLVariables::decode(runtime::DynamicObject& variables, const std::string& source) {
    std::vector<std::string> names;
    for (const auto& [name, value] : variables.fields()) names.push_back(name);
    for (const auto& name : names) variables.remove(name);

    size_t start = 0;
    // Ends: each pass moves past one more separator of the text, or stops at its end.
    while (true) {
        const size_t end = source.find_first_of("&;", start);
        const std::string piece = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t equals = piece.find('=');
        if (equals == std::string::npos) {
            variables.set(urlDecode_(piece), runtime::Value(std::string()));
        } else if (equals > 0) {
            variables.set(urlDecode_(piece.substr(0, equals)), runtime::Value(urlDecode_(piece.substr(equals + 1))));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

std::string URLVariables::urlDecode_(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '+') {
            out.push_back(' ');
        } else if (ch == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(urlvariables_detail::hexDigit(text[i + 1]) * 16 +
                                            urlvariables_detail::hexDigit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(ch);
        }
    }
    // The decoded bytes are read as UTF-8: a sequence that is none (an escaped byte, or an escape
    // that swallowed part of a character) becomes replacement characters instead of a text no
    // other part of the program can read.
    return runtime::utf::isValidUtf8(out) ? out : runtime::utf::sanitizeUtf8(out);
}

}  // namespace heron::net

// An abstract type over a dynamic object: its operations are registered under its implementation's name.
RUNTIME_REGISTER_CLASS(heron::net::URLVariables, "heron.net._URLVariables.URLVariables_Impl_", runtime::Object) {
    using heron::net::URLVariables;
    c.staticMethod("_new", 1, [](runtime::Args a) {
        return runtime::Value(URLVariables::_new(runtime::arg<std::optional<std::string>>(a, 0)));
    });
    c.staticMethod("decode", 2, [](runtime::Args a) {
        auto* variables = a.empty() ? nullptr : a[0].asAnonymous();
        if (variables) URLVariables::decode(*variables, runtime::arg<std::string>(a, 1));
        return runtime::Value();
    });
}

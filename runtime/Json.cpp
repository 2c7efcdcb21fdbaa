#include "runtime/Json.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Limits.h"
#include "runtime/Utf.h"

namespace runtime::json {

namespace {
namespace json_detail {

// Thrown by the builder when the text nests too deeply; parse() turns it into a message with
// the place where the limit was crossed, which the parser's events do not carry.
struct TooDeep {};

// " at line L, column C" for byte `offset` of `text` (both from 1, the column in bytes), the
// form the parser uses for its own errors.
std::string where(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return " at line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Byte offset of the container that first takes the nesting past the limit. The parser read
// everything before it, so the text up to there is well-formed and brackets inside strings are
// the only ones to skip.
size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limits::MaxSerializedNesting) return i;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return text.size();
}

// Walks the text for the parser and keeps how far it has read: the parser reports an integer
// zero without its text, and "-0" is the float minus zero, which only the text tells apart.
class ReadingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    ReadingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
    reference operator*() const { return *at_; }
    ReadingIterator& operator++() {
        ++at_;
        if (at_ > *furthest_) *furthest_ = at_;
        return *this;
    }
    ReadingIterator operator++(int) {
        ReadingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const ReadingIterator& o) const { return at_ == o.at_; }
    bool operator!=(const ReadingIterator& o) const { return at_ != o.at_; }

private:
    const char* at_;
    const char** furthest_;
};

// Builds Values straight from the parser's events, without an intermediate document, so object
// keys keep the order they have in the text.
class ValueBuilder {
public:
    explicit ValueBuilder(std::string_view text) : text_(text), read_(text.data()) {}

    // How far the parser has read, for the ReadingIterators it walks the text with.
    const char** readPosition() { return &read_; }

    using number_integer_t = int64_t;
    using number_unsigned_t = uint64_t;
    using number_float_t = double;
    using string_t = std::string;
    using binary_t = nlohmann::json::binary_t;

    bool null() { return add(Value()); }
    bool boolean(bool v) { return add(Value(v)); }
    bool number_integer(int64_t v) { return add(v == 0 && zeroWasNegative() ? Value(-0.0) : Value::fromInt64(v)); }
    bool number_unsigned(uint64_t v) {
        return add(v <= static_cast<uint64_t>(INT32_MAX) ? Value(static_cast<int32_t>(v)) : Value(static_cast<double>(v)));
    }
    bool number_float(double v, const std::string&) { return add(Value(v)); }
    bool string(std::string& v) { return add(Value(std::move(v))); }
    bool binary(binary_t&) { return add(Value()); }

    bool start_object(size_t) { return open(Value::object()); }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(size_t) { return open(Value::array()); }
    bool end_array() { return close(); }

    bool parse_error(size_t position, const std::string&, const nlohmann::json::exception& ex) {
        std::string what = ex.what();
        size_t at = what.find("parse error");
        if (at != std::string::npos) throw Exception("JSON parse error" + what.substr(at + 11));
        // Other failures (a number too large for a double) carry neither the place nor plain
        // text: the position counts the characters read, the last of which is at fault.
        size_t tag = what.find("] ");
        std::string reason = tag == std::string::npos ? what : what.substr(tag + 2);
        throw Exception("JSON parse error" + where(text_, position ? position - 1 : 0) + ": " + reason);
    }

    Value result() { return std::move(root_); }

private:
    // The parser has read the zero and at most one character after it.
    bool zeroWasNegative() const {
        size_t end = static_cast<size_t>(read_ - text_.data());
        if (end > 0 && text_[end - 1] != '0') --end;
        return end >= 2 && text_[end - 1] == '0' && text_[end - 2] == '-';
    }

    bool add(Value v) {
        if (stack_.empty()) {
            root_ = std::move(v);
        } else if (Array* a = stack_.back().asArray()) {
            a->editAsHolder().push_back(std::move(v));
        } else {
            stack_.back().asAnonymous()->set(key_, std::move(v));
        }
        return true;
    }
    bool open(Value container) {
        if (static_cast<int32_t>(stack_.size()) >= limits::MaxSerializedNesting) throw TooDeep{};
        add(container);
        stack_.push_back(std::move(container));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    const char* read_;
    Value root_;
    std::vector<Value> stack_;
    std::string key_;
};

class Writer {
public:
    explicit Writer(std::string_view indent) : indent_(indent) {}

    void write(const Value& v, int depth) {
        switch (v.type()) {
            case Value::Type::Null: out_ += "null"; return;
            case Value::Type::Bool: out_ += v.toBool() ? "true" : "false"; return;
            case Value::Type::Int: out_ += std::to_string(v.toInt32()); return;
            case Value::Type::Float: {
                double d = v.toFloat();
                out_ += std::isfinite(d) ? formatFloat(d) : "null";
                return;
            }
            case Value::Type::String: writeString(v.asString()); return;
            case Value::Type::Enum: writeString(v.toString()); return;
            case Value::Type::Array: {
                const Array* a = v.asArray();
                const limits::NestingLevel level;
                enter(a, level);
                out_ += '[';
                for (size_t i = 0; i < a->items.size(); ++i) {
                    if (i) out_ += ',';
                    newline(depth + 1);
                    write(a->items[i], depth + 1);
                }
                if (!a->items.empty()) newline(depth);
                out_ += ']';
                open_.pop_back();
                return;
            }
            case Value::Type::Anonymous: {
                const DynamicObject* d = v.asAnonymous();
                const limits::NestingLevel level;
                enter(d, level);
                out_ += '{';
                bool first = true;
                for (const auto& [key, item] : d->fields()) {
                    member(key, item, depth, first);
                }
                if (!first) newline(depth);
                out_ += '}';
                open_.pop_back();
                return;
            }
            case Value::Type::Object: {
                const ClassInfo* c = v.classOf();
                if (!c) {
                    out_ += "null";
                    return;
                }
                Object* o = v.asObject().get();
                const limits::NestingLevel level;
                enter(o, level);
                out_ += '{';
                bool first = true;
                for (const auto& name : c->instanceFields()) member(name, c->getField(*o, name), depth, first);
                if (!first) newline(depth);
                out_ += '}';
                open_.pop_back();
                return;
            }
            default: out_ += "null"; return;
        }
    }

    std::string take() { return std::move(out_); }

private:
    void member(const std::string& key, const Value& item, int depth, bool& first) {
        if (!first) out_ += ',';
        first = false;
        newline(depth + 1);
        writeString(key);
        out_ += indent_.empty() ? ":" : ": ";
        write(item, depth + 1);
    }
    void enter(const Object* o, const limits::NestingLevel& level) {
        if (std::find(open_.begin(), open_.end(), o) != open_.end()) {
            throw Exception("JSON cannot stringify a cyclic value");
        }
        if (level.pastLimit()) {
            throw Exception("JSON cannot stringify a value nested deeper than " + std::to_string(limits::MaxSerializedNesting) + " levels");
        }
        open_.push_back(o);
    }
    void newline(int depth) {
        if (indent_.empty()) return;
        out_ += '\n';
        for (int i = 0; i < depth; ++i) out_ += indent_;
    }
    void writeString(const std::string& raw) {
        std::string s = utf::sanitizeUtf8(raw);
        out_ += '"';
        for (char ch : s) {
            auto c = static_cast<unsigned char>(ch);
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\b': out_ += "\\b"; break;
                case '\f': out_ += "\\f"; break;
                case '\n': out_ += "\\n"; break;
                case '\r': out_ += "\\r"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out_ += buf;
                    } else {
                        out_ += ch;
                    }
            }
        }
        out_ += '"';
    }

    std::string_view indent_;
    std::string out_;
    std::vector<const Object*> open_;
};

}  // namespace json_detail
}  // namespace

Value parse(std::string_view text) {
    json_detail::ValueBuilder builder(text);
    try {
        const char** read = builder.readPosition();
        nlohmann::json::sax_parse(json_detail::ReadingIterator(text.data(), read),
                                  json_detail::ReadingIterator(text.data() + text.size(), read), &builder);
    } catch (const json_detail::TooDeep&) {
        throw Exception("JSON parse error" + json_detail::where(text, json_detail::tooDeepAt(text)) +
                        ": nesting deeper than " + std::to_string(limits::MaxSerializedNesting) + " levels");
    }
    return builder.result();
}

std::string stringify(const Value& value, std::string_view indent) {
    json_detail::Writer writer(indent);
    writer.write(value, 0);
    return writer.take();
}

}  // namespace runtime::json

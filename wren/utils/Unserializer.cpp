#include "wren/utils/Unserializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/Utf.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

using runtime::Exception;
using runtime::Value;

namespace {
namespace unserializer_detail {

// Value of each character in the format's base-64 alphabet, -1 for the others.
struct Base64Table {
    int8_t value[256];
    constexpr Base64Table() : value() {
        constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";
        for (int i = 0; i < 256; ++i) value[i] = -1;
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
};
constexpr Base64Table kBase64Values;

constexpr bool isFloatChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || c == 'E' || c == 'e';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The system's text-to-float conversion: the longest leading decimal number, NaN when there is none.
double parseFloat(std::string_view text) {
    size_t start = 0;
    if (!text.empty() && text[0] == '+') start = 1;
    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const std::string copy(first, end);
        return std::strtod(copy.c_str(), nullptr);
    }
    if (ec != std::errc()) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

// A name or character read from the text as it may appear in a message: a save is anyone's
// file, and what it holds must not reach a terminal as control bytes nor at any length.
std::string shown(std::string_view text) {
    constexpr size_t kMostBytes = 80;
    if (text.size() <= kMostBytes) return runtime::utf::printable(text);
    size_t cut = kMostBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return runtime::utf::printable(text.substr(0, cut)) + "...";
}

int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Values read inside one another: the containers as deep as the writer nests them, with a leaf or
// a name one level below the deepest. Containers meet the limit in beginObject; this bounds the
// reading of names, which a refused tag ("C") reads before anything else.
constexpr int32_t kMostNestedReads = 2 * runtime::limits::MaxSerializedNesting;

class DepthScope {
public:
    explicit DepthScope(int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int32_t& depth_;
};

}  // namespace unserializer_detail
}  // namespace

Unserializer::Unserializer(std::string text, Resolver resolver) : __text(std::move(text)), resolver_(std::move(resolver)) {
    if (!resolver_.resolveClass) resolver_.resolveClass = [](const std::string& n) { return runtime::ClassInfo::forName(n); };
    if (!resolver_.resolveEnum) resolver_.resolveEnum = [](const std::string& n) { return runtime::EnumInfo::forName(n); };
}

Value Unserializer::run(std::string text) { return Unserializer(std::move(text)).unserialize(); }

Value Unserializer::unserialize() { return readValue(); }

void Unserializer::invalidChar(size_t at) const {
    const std::string character = at < __text.size() ? unserializer_detail::shown(std::string_view(&__text[at], 1)) : "";
    throw Exception("Invalid char " + character + " at position " + std::to_string(at));
}

int32_t Unserializer::peek() const noexcept {
    return pos_ < __text.size() ? static_cast<unsigned char>(__text[pos_]) : -1;
}

int64_t Unserializer::readDigits() {
    bool negative = false;
    if (peek() == '-') {
        negative = true;
        ++pos_;
    }
    int64_t value = 0;
    while (pos_ < __text.size() && __text[pos_] >= '0' && __text[pos_] <= '9') {
        // Saturates: a number this long is no length or index any text can back.
        if (value < 1'000'000'000'000'000) value = value * 10 + (__text[pos_] - '0');
        ++pos_;
    }
    return negative ? -value : value;
}

double Unserializer::readFloat() {
    const size_t start = pos_;
    while (pos_ < __text.size() && unserializer_detail::isFloatChar(__text[pos_])) ++pos_;
    return unserializer_detail::parseFloat(std::string_view(__text).substr(start, pos_ - start));
}

std::string Unserializer::readString() {
    const int64_t length = readDigits();
    if (peek() != ':' || length < 0 || static_cast<int64_t>(__text.size() - pos_ - 1) < length) {
        throw Exception("Invalid string length");
    }
    ++pos_;
    const size_t end = pos_ + static_cast<size_t>(length);
    std::string out;
    out.reserve(static_cast<size_t>(length));
    bool wide = false;
    for (size_t i = pos_; i < end; ++i) {
        char c = __text[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && i + 2 < end) {
            c = static_cast<char>(unserializer_detail::hexValue(__text[i + 1]) * 16 + unserializer_detail::hexValue(__text[i + 2]));
            i += 2;
        }
        wide |= static_cast<unsigned char>(c) >= 128;
        out += c;
    }
    pos_ = end;
    if (wide) out = runtime::utf::sanitizeUtf8(out);
    if (!seen_.insert(out).second) chargeRepeat(static_cast<int64_t>(out.size()));
    strings_.push_back(out);
    return out;
}

std::string Unserializer::readName() {
    const Value name = readValue();
    return name.isString() ? name.asString() : name.toString();
}

void Unserializer::beginObject(size_t at) {
    if (static_cast<int32_t>(open_.size()) >= runtime::limits::MaxSerializedNesting) {
        throw Exception("Too deeply nested at position " + std::to_string(at));
    }
    open_.push_back({at, charged_, nullsCharged_, deepest_});
    deepest_ = static_cast<int32_t>(open_.size());
}

Unserializer::Extent Unserializer::endObject() {
    const Open o = open_.back();
    open_.pop_back();
    Extent extent;
    extent.weight = static_cast<int64_t>(pos_ - o.start) + (charged_ - o.charged);
    extent.nulls = nullsCharged_ - o.nulls;
    extent.height = deepest_ - static_cast<int32_t>(open_.size());
    deepest_ = std::max(o.deepestBefore, deepest_);
    return extent;
}

size_t Unserializer::remember(Value value) {
    cache_.push_back(std::move(value));
    extents_.emplace_back();
    return cache_.size() - 1;
}

void Unserializer::finish(size_t entry, Extent extent) { extents_[entry] = extent; }

void Unserializer::chargeRepeat(int64_t bytes) {
    repeatsLeft_ -= bytes;
    charged_ += bytes;
    if (repeatsLeft_ < 0) throw Exception("Too much repeated text");
}

void Unserializer::chargeNulls(int64_t count) {
    if (count > nullsLeft_) throw Exception("Invalid null run");
    nullsLeft_ -= count;
    nullsCharged_ += count;
}

void Unserializer::readFields(const Value& target, const runtime::ClassInfo* info) {
    runtime::DynamicObject* anonymous = target.asAnonymous();
    // Ends: each pass reads a key and a value, a character of the text at least each, or fails.
    while (true) {
        if (pos_ >= __text.size()) throw Exception("Invalid object");
        if (__text[pos_] == 'g') {
            ++pos_;
            return;
        }
        const Value key = readValue();
        if (!key.isString()) throw Exception("Invalid object key");
        Value value = readValue();
        if (info) info->setField(*target.asObject(), key.asString(), value);
        else anonymous->set(key.asString(), std::move(value));
    }
}

Value Unserializer::readBytes() {
    beginObject(pos_ - 1);
    const int64_t length = readDigits();
    if (peek() != ':' || length < 0 || static_cast<int64_t>(__text.size() - pos_ - 1) < length) {
        throw Exception("Invalid bytes length");
    }
    ++pos_;
    const auto* text = reinterpret_cast<const unsigned char*>(__text.data() + pos_);
    const auto count = static_cast<size_t>(length);
    const size_t size = count / 4 * 3 + (count % 4 >= 2 ? count % 4 - 1 : 0);
    auto bytes = Bytes::alloc(static_cast<int32_t>(size));
    uint8_t* out = bytes->getData();
    uint32_t bits = 0;
    int32_t held = 0;
    for (size_t i = 0; i < count; ++i) {
        const int8_t v = unserializer_detail::kBase64Values.value[text[i]];
        if (v < 0) throw Exception("Invalid bytes");
        bits = (bits << 6) | static_cast<uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *out++ = static_cast<uint8_t>(bits >> held);
        }
    }
    pos_ += count;
    Value value(bytes);
    finish(remember(value), endObject());
    return value;
}

Value Unserializer::readDate() {
    beginObject(pos_ - 1);
    runtime::Ref<runtime::Date> date;
    const auto digit = [&](size_t at) { return at < __text.size() && __text[at] >= '0' && __text[at] <= '9'; };
    if (digit(pos_) && digit(pos_ + 1) && digit(pos_ + 2) && digit(pos_ + 3) && pos_ + 4 < __text.size() &&
        __text[pos_ + 4] == '-') {
        if (__text.size() - pos_ < 19) throw Exception("Invalid date");
        date = runtime::Date::fromString(std::string_view(__text).substr(pos_, 19));
        if (!date) throw Exception("Invalid date");
        pos_ += 19;
    } else if (peek() == 'k' || peek() == 'm' || peek() == 'p') {
        // A time that is no finite number, in the Float tags.
        const char tag = __text[pos_++];
        date = runtime::make<runtime::Date>(tag == 'k'   ? std::numeric_limits<double>::quiet_NaN()
                                            : tag == 'm' ? -std::numeric_limits<double>::infinity()
                                                         : std::numeric_limits<double>::infinity());
    } else {
        date = runtime::make<runtime::Date>(readFloat());
    }
    Value value(date);
    finish(remember(value), endObject());
    return value;
}

Value Unserializer::readEnum(bool byIndex) {
    beginObject(pos_ - 1);
    const std::string name = readName();
    const runtime::EnumInfo* info = resolver_.resolveEnum(name);
    if (!info) throw Exception("Enum not found " + unserializer_detail::shown(name));
    std::string constructor;
    if (byIndex) {
        if (pos_ < __text.size()) ++pos_;
        const int64_t index = readDigits();
        if (index < 0 || index >= static_cast<int64_t>(info->constructors().size())) {
            throw Exception("Unknown enum index " + unserializer_detail::shown(name) + "@" + std::to_string(index));
        }
        constructor = info->constructors()[static_cast<size_t>(index)].name;
    } else {
        constructor = readName();
        const auto& known = info->constructors();
        if (std::none_of(known.begin(), known.end(), [&](const auto& c) { return c.name == constructor; }))
            throw Exception("No such constructor " + info->name() + "." + unserializer_detail::shown(constructor));
    }
    if (peek() != ':') throw Exception("Invalid enum format");
    ++pos_;
    const int64_t count = readDigits();
    if (count < 0) throw Exception("Invalid enum format");
    std::vector<Value> args;
    for (int64_t i = 0; i < count; ++i) args.push_back(readValue());
    Value value = info->create(constructor, args);
    const Extent extent = endObject();
    finish(remember(value), extent);
    return value;
}

Value Unserializer::readInstance() {
    beginObject(pos_ - 1);
    const std::string name = readName();
    const runtime::ClassInfo* info = resolver_.resolveClass(name);
    if (!info) throw Exception("Class not found " + unserializer_detail::shown(name));
    if (!allowedClasses.allows(info->name()) || !info->canCreateEmpty()) throw Exception("Class not allowed " + unserializer_detail::shown(name));
    Value value(info->createEmpty());
    const size_t entry = remember(value);
    readFields(value, info);
    finish(entry, endObject());
    return value;
}

Value Unserializer::readValue() {
    if (depth_ >= unserializer_detail::kMostNestedReads) {
        throw Exception("Too deeply nested at position " + std::to_string(pos_));
    }
    unserializer_detail::DepthScope depth(depth_);
    if (pos_ >= __text.size()) invalidChar(pos_);
    const size_t at = pos_;
    switch (__text[pos_++]) {
        case 'n': return {};
        case 't': return true;
        case 'f': return false;
        case 'z': return 0;
        case 'k': return std::numeric_limits<double>::quiet_NaN();
        case 'm': return -std::numeric_limits<double>::infinity();
        case 'p': return std::numeric_limits<double>::infinity();
        case 'i': return unserializer_detail::low32(readDigits());
        case 'd': return readFloat();
        case 'y': return readString();
        case 'R': {
            const int64_t index = readDigits();
            if (index < 0 || index >= static_cast<int64_t>(strings_.size())) throw Exception("Invalid string reference");
            const std::string& text = strings_[static_cast<size_t>(index)];
            chargeRepeat(static_cast<int64_t>(text.size()));
            return text;
        }
        case 'o': {
            beginObject(at);
            Value object = Value::object();
            const size_t entry = remember(object);
            readFields(object, nullptr);
            finish(entry, endObject());
            return object;
        }
        case 'a': {
            beginObject(at);
            auto array = runtime::make<runtime::Array>();
            Value value(array);
            const size_t entry = remember(value);
            // Ends: each pass reads a value, a character of the text at least, or fails at its end.
            while (peek() != 'h') {
                if (peek() == 'u') {
                    ++pos_;
                    const int64_t count = readDigits();
                    if (count < 1) throw Exception("Invalid null run");
                    chargeNulls(count);
                    array->editAsHolder().resize(array->items.size() + static_cast<size_t>(count));
                } else {
                    // Nulls written one by one count as a run does: the writer joins them into one.
                    array->editAsHolder().push_back(readValue());
                    if (array->items.back().isNull()) chargeNulls(1);
                }
            }
            ++pos_;
            finish(entry, endObject());
            return value;
        }
        case 'l': {
            beginObject(at);
            auto list = runtime::make<runtime::List>();
            Value value(list);
            const size_t entry = remember(value);
            // Ends: each pass reads a value, a character of the text at least, or fails at its end.
            while (peek() != 'h') list->items.push_back(readValue());
            ++pos_;
            finish(entry, endObject());
            return value;
        }
        case 'b': {
            beginObject(at);
            auto map = runtime::make<runtime::StringMap>();
            Value value(map);
            const size_t entry = remember(value);
            // Ends: each pass reads a value, a character of the text at least, or fails at its end.
            while (peek() != 'h') {
                const Value key = readValue();
                map->set(key.isString() ? key.asString() : key.toString(), readValue());
            }
            ++pos_;
            finish(entry, endObject());
            return value;
        }
        case 'q': {
            beginObject(at);
            auto map = runtime::make<runtime::IntMap>();
            Value value(map);
            const size_t entry = remember(value);
            // Ends: each pass reads a value, a character of the text at least, or fails at its end.
            while (peek() == ':') {
                ++pos_;
                const int32_t key = unserializer_detail::low32(readDigits());
                map->set(key, readValue());
            }
            if (peek() != 'h') throw Exception("Invalid IntMap format");
            ++pos_;
            finish(entry, endObject());
            return value;
        }
        case 'M': {
            beginObject(at);
            auto map = runtime::make<runtime::ObjectMap>();
            Value value(map);
            const size_t entry = remember(value);
            // Ends: each pass reads a value, a character of the text at least, or fails at its end.
            while (peek() != 'h') {
                const Value key = readValue();
                map->set(key, readValue());
            }
            ++pos_;
            finish(entry, endObject());
            return value;
        }
        case 'v': return readDate();
        case 's': return readBytes();
        case 'r': {
            const int64_t index = readDigits();
            if (index < 0 || index >= static_cast<int64_t>(cache_.size()) || !extents_[static_cast<size_t>(index)]) {
                throw Exception("Invalid reference");
            }
            // The writer writes the value again in full wherever it is referenced.
            const Extent extent = *extents_[static_cast<size_t>(index)];
            const int32_t reach = static_cast<int32_t>(open_.size()) + extent.height;
            if (reach > runtime::limits::MaxSerializedNesting) throw Exception("Too deeply nested at position " + std::to_string(at));
            deepest_ = std::max(deepest_, reach);
            chargeRepeat(extent.weight);
            chargeNulls(extent.nulls);
            return cache_[static_cast<size_t>(index)];
        }
        case 'c': return readInstance();
        case 'C': throw Exception("Custom class data not allowed " + unserializer_detail::shown(readName()));
        case 'A': {
            // Counted as an object: the writer takes a class no deeper than one.
            beginObject(at);
            const std::string name = readName();
            const runtime::ClassInfo* info = resolver_.resolveClass(name);
            if (!info) throw Exception("Class not found " + unserializer_detail::shown(name));
            if (!allowedClasses.allows(info->name())) throw Exception("Class not allowed " + unserializer_detail::shown(name));
            (void)endObject();
            return Value(info);
        }
        case 'B': {
            beginObject(at);
            const std::string name = readName();
            const runtime::EnumInfo* info = resolver_.resolveEnum(name);
            if (!info) throw Exception("Enum not found " + unserializer_detail::shown(name));
            (void)endObject();
            return Value(runtime::make<runtime::EnumType>(*info));
        }
        case 'w': return readEnum(false);
        case 'j': return readEnum(true);
        case 'x': throw Exception("Thrown value not allowed at position " + std::to_string(at));
        default: invalidChar(at);
    }
}

}  // namespace wren::utils

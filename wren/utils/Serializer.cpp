#include "wren/utils/Serializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/Enum.h"
#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

using runtime::Value;

namespace {
namespace serializer_detail {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";
constexpr char kHex[] = "0123456789ABCDEF";

// Bytes that a string keeps as they are; every other byte is written as %XX.
constexpr bool isPlain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' || c == '\'' ||
           c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
}

void appendInt(std::string& out, int64_t v) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}

[[noreturn]] void tooDeep() {
    throw runtime::Exception("Cannot serialize a value nested more than " + std::to_string(runtime::limits::MaxSerializedNesting) +
                             " deep");
}

// Leaves the open-container list as it was, also when writing a child throws.
class OpenScope {
public:
    OpenScope(std::vector<const runtime::Object*>& open, const runtime::Object* object) : open_(open) {
        open_.push_back(object);
    }
    ~OpenScope() { open_.pop_back(); }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;

private:
    std::vector<const runtime::Object*>& open_;
};

}  // namespace serializer_detail
}  // namespace

std::string Serializer::run(const Value& value) {
    Serializer s;
    s.serialize(value);
    return std::move(s.buf_);
}

void Serializer::serializeString(std::string_view s) {
    using namespace serializer_detail;
    if (auto it = strings_.find(s); it != strings_.end()) {
        repeatsLeft_ -= static_cast<int64_t>(s.size());
        if (repeatsLeft_ < 0) {
            throw runtime::Exception("Cannot serialize more than " + std::to_string(kMaxRepeatedText) + " bytes of repeated text");
        }
        buf_ += 'R';
        appendInt(buf_, it->second);
        return;
    }
    strings_.emplace(std::string(s), static_cast<int32_t>(strings_.size()));
    size_t encodedLength = 0;
    for (unsigned char c : s) encodedLength += isPlain(c) ? 1 : 3;
    buf_ += 'y';
    appendInt(buf_, static_cast<int64_t>(encodedLength));
    buf_ += ':';
    const size_t start = buf_.size();
    buf_.resize(start + encodedLength);
    char* out = buf_.data() + start;
    for (unsigned char c : s) {
        if (isPlain(c)) {
            *out++ = static_cast<char>(c);
        } else {
            *out++ = '%';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 15];
        }
    }
}

void Serializer::serializeFloat(double f) {
    if (std::isnan(f)) {
        buf_ += 'k';
    } else if (std::isinf(f)) {
        buf_ += f < 0 ? 'm' : 'p';
    } else if (f >= -1 && f <= 255 && f == std::floor(f)) {
        // Whole numbers in this range travel as ints among dynamic values, and are written so.
        const auto i = static_cast<int32_t>(f);
        if (i == 0) {
            buf_ += 'z';
        } else {
            buf_ += 'i';
            serializer_detail::appendInt(buf_, i);
        }
    } else {
        buf_ += 'd';
        buf_ += runtime::formatFloat(f);
    }
}

bool Serializer::serializeReference(const runtime::Object* object) {
    if (!useCache) return false;
    auto it = std::find(cache_.begin(), cache_.end(), object);
    if (it == cache_.end()) return false;
    buf_ += 'r';
    serializer_detail::appendInt(buf_, it - cache_.begin());
    return true;
}

void Serializer::enter(const runtime::Object* object, const runtime::limits::NestingLevel& level) {
    if (std::find(open_.begin(), open_.end(), object) != open_.end()) {
        throw runtime::Exception("Cannot serialize a value that contains itself");
    }
    if (level.pastLimit()) serializer_detail::tooDeep();
}

void Serializer::serialize(const Value& value) {
    using serializer_detail::appendInt;
    switch (value.type()) {
        case Value::Type::Null: buf_ += 'n'; return;
        case Value::Type::Bool: buf_ += value.toBool() ? 't' : 'f'; return;
        case Value::Type::Int: {
            const int32_t i = value.toInt32();
            if (i == 0) {
                buf_ += 'z';
            } else {
                buf_ += 'i';
                appendInt(buf_, i);
            }
            return;
        }
        case Value::Type::Float: serializeFloat(value.toFloat()); return;
        case Value::Type::String: serializeString(value.asString()); return;
        case Value::Type::Function: throw runtime::Exception("Cannot serialize function");
        case Value::Type::Class: {
            // As deep as a container may go: the reader makes an object of it when it names an
            // enumeration.
            if (const runtime::limits::NestingLevel level; level.pastLimit()) serializer_detail::tooDeep();
            const std::string& name = value.asClass()->name();
            buf_ += runtime::EnumInfo::forName(name) ? 'B' : 'A';
            serializeString(name);
            return;
        }
        default: break;
    }
    const runtime::Object* object = value.asObject().get();
    if (serializeReference(object)) return;
    const runtime::limits::NestingLevel level;
    enter(object, level);
    serializer_detail::OpenScope scope(open_, object);

    if (const runtime::EnumValue* e = value.asEnum()) {
        if (!e->type || e->index < 0 || static_cast<size_t>(e->index) >= e->type->constructors().size()) {
            throw runtime::Exception("Cannot serialize " + value.toString());
        }
        buf_ += useEnumIndex ? 'j' : 'w';
        serializeString(e->type->name());
        if (useEnumIndex) {
            buf_ += ':';
            appendInt(buf_, e->index);
        } else {
            serializeString(e->type->constructors()[static_cast<size_t>(e->index)].name);
        }
        buf_ += ':';
        appendInt(buf_, static_cast<int64_t>(e->args.size()));
        for (const Value& arg : e->args) serialize(arg);
        // A reader counts an enum value once its arguments are read.
        if (useCache) cache_.push_back(object);
        return;
    }
    if (useCache) cache_.push_back(object);
    if (const runtime::Array* a = value.asArray()) {
        buf_ += 'a';
        size_t nulls = 0;
        const auto flushNulls = [&] {
            if (nulls == 1) {
                buf_ += 'n';
            } else if (nulls > 1) {
                nullsLeft_ -= static_cast<int64_t>(nulls);
                if (nullsLeft_ < 0) throw runtime::Exception("Cannot serialize more than " + std::to_string(kMaxNullRun) + " nulls in runs");
                buf_ += 'u';
                appendInt(buf_, static_cast<int64_t>(nulls));
            }
            nulls = 0;
        };
        for (const Value& item : a->items) {
            if (item.isNull()) {
                ++nulls;
                continue;
            }
            flushNulls();
            serialize(item);
        }
        flushNulls();
        buf_ += 'h';
        return;
    }
    if (const runtime::DynamicObject* o = value.asAnonymous()) {
        buf_ += 'o';
        for (const auto& [name, field] : o->fields()) {
            serializeString(name);
            serialize(field);
        }
        buf_ += 'g';
        return;
    }
    serializeObject(value);
}

void Serializer::serializeObject(const Value& value) {
    using serializer_detail::appendInt;
    runtime::Object* object = value.asObject().get();
    if (auto* list = dynamic_cast<const runtime::List*>(object)) {
        buf_ += 'l';
        for (const Value& item : list->items) serialize(item);
        buf_ += 'h';
    } else if (auto* strings = dynamic_cast<const runtime::StringMap*>(object)) {
        buf_ += 'b';
        for (const auto& [key, item] : strings->entries()) {
            serializeString(key);
            serialize(item);
        }
        buf_ += 'h';
    } else if (auto* ints = dynamic_cast<const runtime::IntMap*>(object)) {
        buf_ += 'q';
        for (const auto& [key, item] : ints->entries()) {
            buf_ += ':';
            appendInt(buf_, key);
            serialize(item);
        }
        buf_ += 'h';
    } else if (auto* objects = dynamic_cast<const runtime::ObjectMap*>(object)) {
        buf_ += 'M';
        for (const auto& [key, item] : objects->entries()) {
            serialize(key);
            serialize(item);
        }
        buf_ += 'h';
    } else if (auto* enumType = dynamic_cast<const runtime::EnumType*>(object)) {
        buf_ += 'B';
        serializeString(enumType->info->name());
    } else if (auto* date = dynamic_cast<const runtime::Date*>(object)) {
        // A time that is no finite number takes the Float tags, which the reader knows after "v".
        const double time = date->getTime();
        buf_ += 'v';
        if (std::isnan(time)) buf_ += 'k';
        else if (std::isinf(time)) buf_ += time < 0 ? 'm' : 'p';
        else buf_ += runtime::formatFloat(time);
    } else if (auto* bytes = dynamic_cast<const Bytes*>(object)) {
        using serializer_detail::kBase64;
        const auto length = static_cast<size_t>(bytes->availableLength());
        const uint8_t* data = bytes->getData();
        buf_ += 's';
        appendInt(buf_, static_cast<int64_t>((length * 8 + 5) / 6));
        buf_ += ':';
        size_t i = 0;
        for (; i + 3 <= length; i += 3) {
            const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
            const char quad[4] = {kBase64[v >> 18], kBase64[(v >> 12) & 63], kBase64[(v >> 6) & 63], kBase64[v & 63]};
            buf_.append(quad, 4);
        }
        if (length - i == 2) {
            const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
            const char rest[3] = {kBase64[v >> 18], kBase64[(v >> 12) & 63], kBase64[(v >> 6) & 63]};
            buf_.append(rest, 3);
        } else if (length - i == 1) {
            const uint32_t v = uint32_t{data[i]} << 16;
            const char rest[2] = {kBase64[v >> 18], kBase64[(v >> 12) & 63]};
            buf_.append(rest, 2);
        }
    } else if (const runtime::ClassInfo* info = value.classOf()) {
        if (info->findMethod("rtSerialize")) {
            buf_ += 'C';
            serializeString(info->name());
            Value self(runtime::Ref<runtime::Object>(this));
            info->method(*object, "rtSerialize").call(std::span<const Value>(&self, 1));
            buf_ += 'g';
            return;
        }
        buf_ += 'c';
        serializeString(info->name());
        for (const std::string& name : info->instanceFields()) {
            serializeString(name);
            serialize(info->getField(*object, name));
        }
        buf_ += 'g';
    } else {
        throw runtime::Exception("Cannot serialize " + value.toString());
    }
}

}  // namespace wren::utils

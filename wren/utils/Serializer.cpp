#include "wren/utils/Serializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/Enum.h"
#include "runtime/EnumType.h"
#include "runtime/Exception.h"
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

// Leaves the open-container list as it was, also when writing a child throws.
class OpenScope {
public:
    OpenScope(std::vector<const runtime::Object*>& open, const runtime::Object* object) : __open(open) {
        __open.push_back(object);
    }
    ~OpenScope() { __open.pop_back(); }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;

private:
    std::vector<const runtime::Object*>& __open;
};

}  // namespace serializer_detail
}  // namespace

std::string Serializer::run(const Value& value) {
    Serializer s;
    s.serialize(value);
    return std::move(s.__buf);
}

void Serializer::serializeString(std::string_view s) {
    using namespace serializer_detail;
    if (auto it = __strings.find(s); it != __strings.end()) {
        __repeatsLeft -= static_cast<int64_t>(s.size());
        if (__repeatsLeft < 0) {
            throw runtime::Exception("Cannot serialize more than " + std::to_string(kMaxRepeatedText) + " bytes of repeated text");
        }
        __buf += 'R';
        appendInt(__buf, it->second);
        return;
    }
    __strings.emplace(std::string(s), static_cast<int32_t>(__strings.size()));
    size_t encodedLength = 0;
    for (unsigned char c : s) encodedLength += isPlain(c) ? 1 : 3;
    __buf += 'y';
    appendInt(__buf, static_cast<int64_t>(encodedLength));
    __buf += ':';
    const size_t start = __buf.size();
    __buf.resize(start + encodedLength);
    char* out = __buf.data() + start;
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
        __buf += 'k';
    } else if (std::isinf(f)) {
        __buf += f < 0 ? 'm' : 'p';
    } else if (f >= -1 && f <= 255 && f == std::floor(f)) {
        // Whole numbers in this range travel as ints among dynamic values, and are written so.
        const auto i = static_cast<int32_t>(f);
        if (i == 0) {
            __buf += 'z';
        } else {
            __buf += 'i';
            serializer_detail::appendInt(__buf, i);
        }
    } else {
        __buf += 'd';
        __buf += runtime::formatFloat(f);
    }
}

bool Serializer::serializeReference(const runtime::Object* object) {
    if (!useCache) return false;
    auto it = std::find(__cache.begin(), __cache.end(), object);
    if (it == __cache.end()) return false;
    __buf += 'r';
    serializer_detail::appendInt(__buf, it - __cache.begin());
    return true;
}

void Serializer::enter(const runtime::Object* object) {
    if (std::find(__open.begin(), __open.end(), object) != __open.end()) {
        throw runtime::Exception("Cannot serialize a value that contains itself");
    }
    if (static_cast<int32_t>(__open.size()) >= kMaxDepth) {
        throw runtime::Exception("Cannot serialize a value nested more than " + std::to_string(kMaxDepth) + " deep");
    }
}

void Serializer::serialize(const Value& value) {
    using serializer_detail::appendInt;
    switch (value.type()) {
        case Value::Type::Null: __buf += 'n'; return;
        case Value::Type::Bool: __buf += value.toBool() ? 't' : 'f'; return;
        case Value::Type::Int: {
            const int32_t i = value.toInt32();
            if (i == 0) {
                __buf += 'z';
            } else {
                __buf += 'i';
                appendInt(__buf, i);
            }
            return;
        }
        case Value::Type::Float: serializeFloat(value.toFloat()); return;
        case Value::Type::String: serializeString(value.asString()); return;
        case Value::Type::Function: throw runtime::Exception("Cannot serialize function");
        case Value::Type::Class: {
            const std::string& name = value.asClass()->name();
            __buf += runtime::EnumInfo::forName(name) ? 'B' : 'A';
            serializeString(name);
            return;
        }
        default: break;
    }
    const runtime::Object* object = value.asObject().get();
    if (serializeReference(object)) return;
    enter(object);
    serializer_detail::OpenScope scope(__open, object);

    if (const runtime::EnumValue* e = value.asEnum()) {
        if (!e->type || e->index < 0 || static_cast<size_t>(e->index) >= e->type->constructors().size()) {
            throw runtime::Exception("Cannot serialize " + value.toString());
        }
        __buf += useEnumIndex ? 'j' : 'w';
        serializeString(e->type->name());
        if (useEnumIndex) {
            __buf += ':';
            appendInt(__buf, e->index);
        } else {
            serializeString(e->type->constructors()[static_cast<size_t>(e->index)].name);
        }
        __buf += ':';
        appendInt(__buf, static_cast<int64_t>(e->args.size()));
        for (const Value& arg : e->args) serialize(arg);
        // A reader counts an enum value once its arguments are read.
        if (useCache) __cache.push_back(object);
        return;
    }
    if (useCache) __cache.push_back(object);
    if (const runtime::Array* a = value.asArray()) {
        __buf += 'a';
        size_t nulls = 0;
        const auto flushNulls = [&] {
            if (nulls == 1) {
                __buf += 'n';
            } else if (nulls > 1) {
                __nullsLeft -= static_cast<int64_t>(nulls);
                if (__nullsLeft < 0) throw runtime::Exception("Cannot serialize more than " + std::to_string(kMaxNullRun) + " nulls in runs");
                __buf += 'u';
                appendInt(__buf, static_cast<int64_t>(nulls));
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
        __buf += 'h';
        return;
    }
    if (const runtime::DynamicObject* o = value.asAnonymous()) {
        __buf += 'o';
        for (const auto& [name, field] : o->fields()) {
            serializeString(name);
            serialize(field);
        }
        __buf += 'g';
        return;
    }
    serializeObject(value);
}

void Serializer::serializeObject(const Value& value) {
    using serializer_detail::appendInt;
    runtime::Object* object = value.asObject().get();
    if (auto* list = dynamic_cast<const runtime::List*>(object)) {
        __buf += 'l';
        for (const Value& item : list->items) serialize(item);
        __buf += 'h';
    } else if (auto* strings = dynamic_cast<const runtime::StringMap*>(object)) {
        __buf += 'b';
        for (const auto& [key, item] : strings->entries()) {
            serializeString(key);
            serialize(item);
        }
        __buf += 'h';
    } else if (auto* ints = dynamic_cast<const runtime::IntMap*>(object)) {
        __buf += 'q';
        for (const auto& [key, item] : ints->entries()) {
            __buf += ':';
            appendInt(__buf, key);
            serialize(item);
        }
        __buf += 'h';
    } else if (auto* objects = dynamic_cast<const runtime::ObjectMap*>(object)) {
        __buf += 'M';
        for (const auto& [key, item] : objects->entries()) {
            serialize(key);
            serialize(item);
        }
        __buf += 'h';
    } else if (auto* enumType = dynamic_cast<const runtime::EnumType*>(object)) {
        __buf += 'B';
        serializeString(enumType->info->name());
    } else if (auto* date = dynamic_cast<const runtime::Date*>(object)) {
        __buf += 'v';
        __buf += runtime::formatFloat(date->getTime());
    } else if (auto* bytes = dynamic_cast<const Bytes*>(object)) {
        using serializer_detail::kBase64;
        const auto length = static_cast<size_t>(bytes->availableLength());
        const uint8_t* data = bytes->getData();
        __buf += 's';
        appendInt(__buf, static_cast<int64_t>((length * 8 + 5) / 6));
        __buf += ':';
        size_t i = 0;
        for (; i + 3 <= length; i += 3) {
            const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
            const char quad[4] = {kBase64[v >> 18], kBase64[(v >> 12) & 63], kBase64[(v >> 6) & 63], kBase64[v & 63]};
            __buf.append(quad, 4);
        }
        if (length - i == 2) {
            const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
            const char rest[3] = {kBase64[v >> 18], kBase64[(v >> 12) & 63], kBase64[(v >> 6) & 63]};
            __buf.append(rest, 3);
        } else if (length - i == 1) {
            const uint32_t v = uint32_t{data[i]} << 16;
            const char rest[2] = {kBase64[v >> 18], kBase64[(v >> 12) & 63]};
            __buf.append(rest, 2);
        }
    } else if (const runtime::ClassInfo* info = value.classOf()) {
        if (info->findMethod("rtSerialize")) {
            __buf += 'C';
            serializeString(info->name());
            Value self(runtime::Ref<runtime::Object>(this));
            info->method(*object, "rtSerialize").call(std::span<const Value>(&self, 1));
            __buf += 'g';
            return;
        }
        __buf += 'c';
        serializeString(info->name());
        for (const std::string& name : info->instanceFields()) {
            serializeString(name);
            serialize(info->getField(*object, name));
        }
        __buf += 'g';
    } else {
        throw runtime::Exception("Cannot serialize " + value.toString());
    }
}

}  // namespace wren::utils

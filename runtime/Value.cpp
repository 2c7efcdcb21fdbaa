#include "runtime/Value.h"

#include <cmath>
#include <cstdio>

#include "runtime/Enum.h"

namespace runtime {

Array::Array(std::vector<Value> items) : items(std::move(items)) {}

bool DynamicObject::has(std::string_view name) const { return __index.count(std::string(name)) != 0; }

Value DynamicObject::get(std::string_view name) const {
    auto it = __index.find(std::string(name));
    return it == __index.end() ? Value() : __fields[it->second].second;
}

void DynamicObject::set(std::string_view name, Value value) {
    auto [it, inserted] = __index.try_emplace(std::string(name), __fields.size());
    if (inserted) {
        __fields.emplace_back(std::string(name), std::move(value));
    } else {
        __fields[it->second].second = std::move(value);
    }
}

bool DynamicObject::remove(std::string_view name) {
    auto it = __index.find(std::string(name));
    if (it == __index.end()) return false;
    size_t at = it->second;
    __index.erase(it);
    __fields.erase(__fields.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [key, slot] : __index) {
        if (slot > at) --slot;
    }
    return true;
}

Value::Value(DynamicFunction fn) {
    if (fn.isNull()) return;
    __type = Type::Function;
    __object = make<FunctionObject>(std::move(fn));
}

Value::Value(Ref<Object> o) {
    if (!o) return;
    Object* p = o.get();
    if (dynamic_cast<Array*>(p)) {
        __type = Type::Array;
    } else if (dynamic_cast<DynamicObject*>(p)) {
        __type = Type::Anonymous;
    } else if (dynamic_cast<FunctionObject*>(p)) {
        __type = Type::Function;
    } else if (dynamic_cast<EnumValue*>(p)) {
        __type = Type::Enum;
    } else {
        __type = Type::Object;
    }
    __object = std::move(o);
}

Value Value::fromInt64(int64_t v) noexcept {
    if (v >= INT32_MIN && v <= INT32_MAX) return Value(static_cast<int32_t>(v));
    return Value(static_cast<double>(v));
}

Value Value::array(std::vector<Value> items) { return Value(make<Array>(std::move(items))); }
Value Value::object() { return Value(make<DynamicObject>()); }

int32_t toInt32(double v) noexcept {
    if (std::isnan(v)) return INT32_MIN;
    if (std::isinf(v)) return 0;
    double t = std::trunc(v);
    // Low 32 bits of the truncated value, computed without undefined conversions.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    auto bits = static_cast<uint32_t>(m);
    return static_cast<int32_t>(bits);
}

std::string formatFloat(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

int32_t Value::toInt32() const noexcept {
    switch (__type) {
        case Type::Int: return __scalar.i;
        case Type::Float: return runtime::toInt32(__scalar.f);
        case Type::Bool: return __scalar.b ? 1 : 0;
        default: return 0;
    }
}

double Value::toFloat() const noexcept {
    switch (__type) {
        case Type::Int: return __scalar.i;
        case Type::Float: return __scalar.f;
        case Type::Bool: return __scalar.b ? 1.0 : 0.0;
        default: return 0.0;
    }
}

bool Value::toBool() const noexcept {
    switch (__type) {
        case Type::Null: return false;
        case Type::Bool: return __scalar.b;
        case Type::Int: return __scalar.i != 0;
        case Type::Float: return __scalar.f != 0.0 && !std::isnan(__scalar.f);
        default: return true;
    }
}

const std::string& Value::asString() const {
    if (__type != Type::String) throw Exception("Value is not a string: " + toString());
    return __string;
}

Array* Value::asArray() const noexcept { return __type == Type::Array ? static_cast<Array*>(__object.get()) : nullptr; }

DynamicObject* Value::asAnonymous() const noexcept {
    return __type == Type::Anonymous ? static_cast<DynamicObject*>(__object.get()) : nullptr;
}

const DynamicFunction* Value::asFunction() const noexcept {
    return __type == Type::Function ? &static_cast<FunctionObject*>(__object.get())->function : nullptr;
}

EnumValue* Value::asEnum() const noexcept {
    return __type == Type::Enum ? static_cast<EnumValue*>(__object.get()) : nullptr;
}

Value Value::call(std::span<const Value> args) const {
    const DynamicFunction* fn = asFunction();
    if (!fn) throwNullFunction();
    return (*fn)(args);
}

bool Value::operator==(const Value& o) const noexcept {
    if (isNumber() && o.isNumber()) {
        if (__type == Type::Int && o.__type == Type::Int) return __scalar.i == o.__scalar.i;
        return toFloat() == o.toFloat();
    }
    if (__type != o.__type) return false;
    switch (__type) {
        case Type::Null: return true;
        case Type::Bool: return __scalar.b == o.__scalar.b;
        case Type::String: return __string == o.__string;
        case Type::Class: return __scalar.c == o.__scalar.c;
        case Type::Enum: return asEnum()->equals(*o.asEnum());
        case Type::Function: return *asFunction() == *o.asFunction();
        default: return __object == o.__object;
    }
}

}  // namespace runtime

namespace runtime {

std::string Value::toString() const {
    switch (__type) {
        case Type::Null: return "null";
        case Type::Bool: return __scalar.b ? "true" : "false";
        case Type::Int: return std::to_string(__scalar.i);
        case Type::Float: return formatFloat(__scalar.f);
        case Type::String: return __string;
        case Type::Enum: return asEnum()->toString();
        case Type::Array: {
            std::string out = "[";
            const auto& items = asArray()->items;
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ",";
                out += items[i].toString();
            }
            return out + "]";
        }
        case Type::Anonymous: {
            std::string out = "{ ";
            bool first = true;
            for (const auto& [key, value] : asAnonymous()->fields()) {
                if (!first) out += ", ";
                first = false;
                out += key + " : " + value.toString();
            }
            return out + (first ? "}" : " }");
        }
        case Type::Function: return "<function>";
        case Type::Class: return "<class>";
        case Type::Object: return "<object>";
    }
    return "";
}

Value Value::field(std::string_view name) const {
    if (auto* anon = asAnonymous()) return anon->get(name);
    throw Exception("Invalid field:" + std::string(name));
}

void Value::setField(std::string_view name, Value value) const {
    if (auto* anon = asAnonymous()) return anon->set(name, std::move(value));
    throw Exception("Invalid field:" + std::string(name));
}

}  // namespace runtime

#include "runtime/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <algorithm>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"

namespace runtime {

void ReadOnlyCopyMark::checkEditable() const {
    if (readOnlyCopy_) throw Exception("Cannot edit a copy read by name; write it back by name instead");
}

Array::Array(std::vector<Value> items) : items_(std::move(items)) {}
Array::Array(const Array& other) : Object(other), ReadOnlyCopyMark(other), items_(other.items_) {}

bool DynamicObject::has(std::string_view name) const { return index_.find(name) != index_.end(); }

Value DynamicObject::get(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? Value() : fields_[it->second].second;
}

void DynamicObject::set(std::string_view name, Value value) {
    checkEditable();
    if (auto it = index_.find(name); it != index_.end()) {
        fields_[it->second].second = std::move(value);
        return;
    }
    index_.emplace(std::string(name), fields_.size());
    fields_.emplace_back(std::string(name), std::move(value));
}

bool DynamicObject::remove(std::string_view name) {
    checkEditable();
    auto it = index_.find(name);
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [key, slot] : index_) {
        if (slot > at) --slot;
    }
    return true;
}

Value::Value(DynamicFunction fn) {
    if (fn.isNull()) return;
    type_ = Type::Function;
    object_ = make<FunctionObject>(std::move(fn));
}

Value::Value(Ref<Object> o) {
    if (!o) return;
    switch (o->valueKind_()) {
        case ValueKind_::Array: type_ = Type::Array; break;
        case ValueKind_::Anonymous: type_ = Type::Anonymous; break;
        case ValueKind_::Function: type_ = Type::Function; break;
        case ValueKind_::Enum: type_ = Type::Enum; break;
        case ValueKind_::Object: type_ = Type::Object; break;
    }
    object_ = std::move(o);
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
    if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int32_t>(t);
    if (t > -9.2e18 && t < 9.2e18) return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(t)));
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    auto bits = static_cast<uint32_t>(m);
    return static_cast<int32_t>(bits);
}

std::string formatFloat(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // to_chars formats as "%.15g" does in the C locale, whatever locale a library has set.
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    return std::string(buf, end);
}

int32_t Value::toInt32() const noexcept {
    switch (type_) {
        case Type::Int: return scalar_.i;
        case Type::Float: return runtime::toInt32(scalar_.f);
        case Type::Bool: return scalar_.b ? 1 : 0;
        default: return 0;
    }
}

double Value::toFloat() const noexcept {
    switch (type_) {
        case Type::Int: return scalar_.i;
        case Type::Float: return scalar_.f;
        case Type::Bool: return scalar_.b ? 1.0 : 0.0;
        default: return 0.0;
    }
}

bool Value::toBool() const noexcept {
    switch (type_) {
        case Type::Null: return false;
        case Type::Bool: return scalar_.b;
        case Type::Int: return scalar_.i != 0;
        case Type::Float: return scalar_.f != 0.0 && !std::isnan(scalar_.f);
        default: return true;
    }
}

const std::string& Value::asString() const {
    if (type_ != Type::String) throw Exception("Value is not a string: " + toString());
    return string_;
}

namespace watch_detail {
thread_local KindWatch* kindWatch = nullptr;

void missed(const Value& value, const std::type_info& wanted, bool (*accepts)(const Object*)) noexcept {
    if (kindWatch) kindWatch->missed(value, wanted, accepts);
}
}  // namespace watch_detail

KindWatch* setKindWatch(KindWatch* watch) noexcept { return std::exchange(watch_detail::kindWatch, watch); }

Array* Value::asArray() const noexcept {
    if (type_ == Type::Array) return static_cast<Array*>(object_.get());
    watch_detail::missed(*this, typeid(Array), &watch_detail::isA<Array>);
    return nullptr;
}

DynamicObject* Value::asAnonymous() const noexcept {
    if (type_ == Type::Anonymous) return static_cast<DynamicObject*>(object_.get());
    watch_detail::missed(*this, typeid(DynamicObject), &watch_detail::isA<DynamicObject>);
    return nullptr;
}

const DynamicFunction* Value::asFunction() const noexcept {
    if (type_ == Type::Function) return &static_cast<FunctionObject*>(object_.get())->function;
    watch_detail::missed(*this, typeid(FunctionObject), &watch_detail::isA<FunctionObject>);
    return nullptr;
}

EnumValue* Value::asEnum() const noexcept {
    if (type_ == Type::Enum) return static_cast<EnumValue*>(object_.get());
    watch_detail::missed(*this, typeid(EnumValue), &watch_detail::isA<EnumValue>);
    return nullptr;
}

Value Value::call(std::span<const Value> args) const {
    const DynamicFunction* fn = asFunction();
    if (!fn) throwNullFunction();
    return (*fn)(args);
}

bool Value::operator==(const Value& o) const noexcept {
    if (isNumber() && o.isNumber()) {
        if (type_ == Type::Int && o.type_ == Type::Int) return scalar_.i == o.scalar_.i;
        return toFloat() == o.toFloat();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return scalar_.b == o.scalar_.b;
        case Type::String: return string_ == o.string_;
        case Type::Class: return scalar_.c == o.scalar_.c;
        case Type::Enum: return asEnum()->equals(*o.asEnum());
        case Type::Function: return *asFunction() == *o.asFunction();
        default: return object_ == o.object_;
    }
}

}  // namespace runtime

namespace runtime {

namespace {
namespace value_detail {

void appendText(const Value& v, std::string& out, std::vector<const Object*>& open);

// Containers being printed, so that one that holds itself prints "<...>" instead of recursing
// until the stack runs out; one nested past the limit is refused for the same reason.
bool enter(const Object* o, std::string& out, std::vector<const Object*>& open, const limits::NestingLevel& level) {
    if (std::find(open.begin(), open.end(), o) != open.end()) {
        out += "<...>";
        return false;
    }
    if (level.pastLimit()) {
        throw Exception("Cannot print a value nested deeper than " + std::to_string(limits::MaxSerializedNesting) + " levels");
    }
    open.push_back(o);
    return true;
}

void appendText(const Value& v, std::string& out, std::vector<const Object*>& open) {
    switch (v.type()) {
        case Value::Type::Array: {
            const Array* a = v.asArray();
            const limits::NestingLevel level;
            if (!enter(a, out, open, level)) return;
            out += '[';
            for (size_t i = 0; i < a->items.size(); ++i) {
                if (i) out += ',';
                appendText(a->items[i], out, open);
            }
            out += ']';
            open.pop_back();
            return;
        }
        case Value::Type::Anonymous: {
            const DynamicObject* d = v.asAnonymous();
            const limits::NestingLevel level;
            if (!enter(d, out, open, level)) return;
            if (d->size() == 0) {
                out += "{}";
            } else {
                out += "{ ";
                bool first = true;
                for (const auto& [key, item] : d->fields()) {
                    if (!first) out += ", ";
                    first = false;
                    out += key;
                    out += " : ";
                    appendText(item, out, open);
                }
                out += " }";
            }
            open.pop_back();
            return;
        }
        case Value::Type::Enum: {
            const EnumValue* e = v.asEnum();
            const limits::NestingLevel level;
            if (!enter(e, out, open, level)) return;
            out += e->constructorName();
            if (!e->args.empty()) {
                out += '(';
                for (size_t i = 0; i < e->args.size(); ++i) {
                    if (i) out += ',';
                    appendText(e->args[i], out, open);
                }
                out += ')';
            }
            open.pop_back();
            return;
        }
        case Value::Type::Object: {
            Object* o = v.asObject().get();
            if (auto* ex = dynamic_cast<const Exception*>(o)) {
                out += ex->toString();
                return;
            }
            const ClassInfo* c = o->getClass();
            if (!c) {
                out += "<object>";
                return;
            }
            if (!c->findMethod("toString")) {
                // An instance without a text form of its own shows its class's short name.
                out += c->shortName();
                return;
            }
            const limits::NestingLevel level;
            if (!enter(o, out, open, level)) return;
            appendText(c->findMethod("toString")->call(*o, {}), out, open);
            open.pop_back();
            return;
        }
        default: out += v.toString();
    }
}

}  // namespace value_detail
}  // namespace

std::string Value::toString() const {
    switch (type_) {
        case Type::Null: return "null";
        case Type::Bool: return scalar_.b ? "true" : "false";
        case Type::Int: return std::to_string(scalar_.i);
        case Type::Float: return formatFloat(scalar_.f);
        case Type::String: return string_;
        case Type::Function: return "<function>";
        case Type::Class: return scalar_.c->name();
        default: {
            std::string out;
            std::vector<const Object*> open;
            value_detail::appendText(*this, out, open);
            return out;
        }
    }
}

std::vector<std::string> Value::fieldNames() const {
    std::vector<std::string> out;
    if (auto* anon = asAnonymous()) {
        for (const auto& [key, item] : anon->fields()) out.push_back(key);
    } else if (const ClassInfo* c = classOf()) {
        out = c->instanceFields();
    } else if (const ClassInfo* c = asClass()) {
        out = c->staticNames();
    }
    return out;
}

const ClassInfo* Value::classOf() const { return type_ == Type::Object ? object_->getClass() : nullptr; }

Value Value::field(std::string_view name) const {
    if (auto* anon = asAnonymous()) return anon->get(name);
    if (const ClassInfo* c = classOf()) return c->getField(*object_, name);
    if (const ClassInfo* c = asClass()) return c->getStatic(name);
    throw Exception("Invalid field:" + std::string(name));
}

void Value::setField(std::string_view name, Value value) const {
    if (auto* anon = asAnonymous()) return anon->set(name, std::move(value));
    if (const ClassInfo* c = classOf()) return c->setField(*object_, name, value);
    if (const ClassInfo* c = asClass()) return c->setStatic(name, value);
    throw Exception("Invalid field:" + std::string(name));
}

Value Value::getProperty(std::string_view name) const {
    if (const ClassInfo* c = classOf()) return c->getProperty(*object_, name);
    return field(name);
}

void Value::setProperty(std::string_view name, Value value) const {
    if (const ClassInfo* c = classOf()) return c->setProperty(*object_, name, value);
    setField(name, std::move(value));
}

bool Value::hasField(std::string_view name) const {
    if (auto* anon = asAnonymous()) return anon->has(name);
    if (const ClassInfo* c = classOf()) return c->hasField(name);
    if (const ClassInfo* c = asClass()) return c->findStatic(name) != nullptr;
    return false;
}

}  // namespace runtime

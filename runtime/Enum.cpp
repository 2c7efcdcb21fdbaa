#include "runtime/Enum.h"

#include <cmath>
#include <map>

#include "runtime/EnumCreator.h"
#include "runtime/Exception.h"

namespace runtime {

namespace {
namespace enum_detail {

std::map<std::string, const EnumInfo*, std::less<>>& enumTable() {
    static std::map<std::string, const EnumInfo*, std::less<>> table;
    return table;
}

std::map<const EnumInfo*, EnumCreator>& creators() {
    static std::map<const EnumInfo*, EnumCreator> table;
    return table;
}

std::string arguments(int32_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

}  // namespace enum_detail
}  // namespace

bool EnumValue::equals(const EnumValue& o) const noexcept {
    if (type != o.type || index != o.index || args.size() != o.args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!(args[i] == o.args[i])) return false;
    }
    return true;
}

std::string EnumValue::constructorName() const {
    if (type && index >= 0 && static_cast<size_t>(index) < type->constructors().size()) {
        return type->constructors()[static_cast<size_t>(index)].name;
    }
    return std::to_string(index);
}

std::string EnumValue::toString() const {
    std::string out = constructorName();
    if (args.empty()) return out;
    out += "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ",";
        out += args[i].toString();
    }
    return out + ")";
}

EnumInfo::EnumInfo(std::string name, std::initializer_list<Constructor> constructors)
    : name_(std::move(name)), constructors_(constructors) {
    singletons_.resize(constructors_.size());
    for (size_t i = 0; i < constructors_.size(); ++i) {
        if (constructors_[i].arity == 0) singletons_[i] = make<EnumValue>(this, static_cast<int32_t>(i));
    }
}

std::vector<std::string> EnumInfo::constructorNames() const {
    std::vector<std::string> out;
    for (const auto& c : constructors_) out.push_back(c.name);
    return out;
}

int32_t EnumInfo::indexOf(std::string_view constructorName) const noexcept {
    for (size_t i = 0; i < constructors_.size(); ++i) {
        if (constructors_[i].name == constructorName) return static_cast<int32_t>(i);
    }
    return -1;
}

Value EnumInfo::create(std::string_view constructorName, std::span<const Value> args) const {
    const auto& own = enum_detail::creators();
    if (const auto it = own.find(this); it != own.end()) return it->second(constructorName, args);
    int32_t index = indexOf(constructorName);
    if (index < 0) throw Exception("No such constructor " + name_ + "." + std::string(constructorName));
    return createByIndex(index, args);
}

// Method and constructor arguments of an enumeration type come through here as well as field
// writes, so a wrong value or null given as such an argument is "Invalid Cast" too. Falling back
// to the first constructor instead, as arguments once did, would run the call with a value the
// caller never gave (another enumeration's value taken by its index, or null as the first case)
// and hide the caller's mistake; the caller can catch the error.
int32_t EnumInfo::indexOfValue(const Value& value) const {
    if (value.isNull()) throw Exception("Invalid Cast");
    return checkedValue(value)->index;
}

Ref<EnumValue> EnumInfo::checkedValue(const Value& value) const {
    if (value.isNull()) return nullptr;
    if (EnumValue* e = value.asEnum(); e && e->type == this) return Ref<EnumValue>(e);
    if (!value.isNumber()) throw Exception("Invalid Cast");
    // Only a whole number names a constructor: 1.5 or 2^32 + 1 would otherwise wrap onto one.
    const double index = value.toFloat();
    if (index != std::trunc(index)) throw Exception("Invalid Cast");
    if (!(index >= 0 && index < static_cast<double>(constructors_.size()))) {
        throw Exception("Enum index " + runtime::formatFloat(index) + " is out of range for " + name_);
    }
    return Ref<EnumValue>(createByIndex(static_cast<int32_t>(index)).asEnum());
}

Value EnumInfo::createByIndex(int32_t index, std::span<const Value> args) const {
    if (index < 0 || static_cast<size_t>(index) >= constructors_.size()) {
        throw Exception("Enum index " + std::to_string(index) + " is out of range for " + name_);
    }
    const Constructor& c = constructors_[static_cast<size_t>(index)];
    if (args.size() != static_cast<size_t>(c.arity)) {
        throw Exception("Constructor " + name_ + "." + c.name + " takes " + enum_detail::arguments(c.arity) +
                        ", got " + std::to_string(args.size()));
    }
    if (c.arity == 0) return Value(singletons_[static_cast<size_t>(index)]);
    return Value(make<EnumValue>(this, index, std::vector<Value>(args.begin(), args.end())));
}

const Ref<EnumValue>& EnumInfo::singleton(int32_t index) const {
    static const Ref<EnumValue> none;
    if (index < 0 || static_cast<size_t>(index) >= singletons_.size()) return none;
    return singletons_[static_cast<size_t>(index)];
}

std::vector<Value> EnumInfo::allNullary() const {
    std::vector<Value> out;
    for (const auto& s : singletons_) {
        if (s) out.emplace_back(s);
    }
    return out;
}

const EnumInfo* EnumInfo::forName(std::string_view dottedName) {
    auto& table = enum_detail::enumTable();
    auto it = table.find(dottedName);
    return it == table.end() ? nullptr : it->second;
}

void EnumInfo::registerEnum(const EnumInfo& info) { enum_detail::enumTable()[info.name()] = &info; }

void setEnumCreator(const EnumInfo& info, EnumCreator create) { enum_detail::creators()[&info] = create; }

}  // namespace runtime

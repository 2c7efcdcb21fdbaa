#include "finch/tweens/misc/VarTween.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "finch/tweens/FinTweenManager.h"
#include "runtime/ClassInfo.h"

namespace finch::tweens::misc {

using runtime::Ref;
using runtime::Value;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Class instances, records, strings, lists and classes can hold properties.
bool holdsProperties(const Value& v) {
    switch (v.type()) {
        case Value::Type::Object:
        case Value::Type::Anonymous:
        case Value::Type::String:
        case Value::Type::Array:
        case Value::Type::Class: return true;
        default: return false;
    }
}

// A property read by name: its getter where the class has one; null when there is no such property.
Value propertyOf(const Value& target, const std::string& name) {
    if (!holdsProperties(target) || !target.hasField(name)) return Value();
    return target.getProperty(name);
}

// Numbers as they are, Bools as 0 or 1, texts when they are a number and nothing else; anything
// else is not numeric.
double numericValue(const Value& v) {
    if (v.isNumber() || v.isBool()) return v.toFloat();
    if (v.isString()) {
        const std::string& text = v.asString();
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (!text.empty() && *end == '\0') return parsed;
    }
    return NaN;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The writer of a property written by name or through a Value: marks a record as in use.
const runtime::NumberWrite kWriteByValue;

}  // namespace

VarTween::VarTween(const Ref<runtime::DynamicObject>& options) : FinTween(options) {}

VarTween::VarTween(const Ref<runtime::DynamicObject>& options, const Ref<FinTweenManager>& manager) : FinTween(options, manager) {}

void VarTween::addProperty(Value object, std::string field, double startValue, double range) {
    if (!_propertyInfos) _propertyInfos.emplace(std::move(spareInfos_));
    const runtime::FieldInfo* access = nullptr;
    if (object.type() == Value::Type::Object) {
        if (const runtime::ClassInfo* c = object.classOf()) access = c->findField(field);
    }
    // The same choice as a write by name: the setter where there is one, else the plain write.
    // An object its class does not hold keeps the write through a Value, which fails as by name.
    Write w{nullptr, &kWriteByValue, startValue, range};
    if (access) {
        const runtime::NumberWrite& number = access->setter ? access->setterNumber : access->setNumber;
        runtime::Object* target = object.asObject().get();
        if (number && number.holds(*target)) {
            w.target = target;
            w.writer = &number;
        }
    }
    const size_t i = _propertyInfos->size();
    _propertyInfos->push_back({std::move(object), std::move(field), access});
    if (i < kNearWrites) {
        nearWrites_[i] = w;
    } else {
        farWrites_.resize(i - kNearWrites);  // drops the records of a list that was replaced
        farWrites_.push_back(w);
    }
}

VarTween& VarTween::tween(const Value& object, const Value& values, double newDuration) {
    _object = object;
    _properties = values;
    clearProperties();
    _propertyInfos.emplace(std::move(spareInfos_));
    duration = newDuration;
    start();
    initializeVars();
    return *this;
}

void VarTween::initializeVars() {
    if (!holdsProperties(_properties)) {
        throw runtime::Exception("Unsupported properties container - use an object containing key/value pairs.");
    }
    const auto add = [this](const std::string& fieldName) {
        Value target = _object;
        size_t from = 0;
        for (size_t dot = fieldName.find('.'); dot != std::string::npos; dot = fieldName.find('.', from)) {
            const std::string part = fieldName.substr(from, dot - from);
            target = propertyOf(target, part);
            if (!holdsProperties(target)) {
                throw runtime::Exception("The object does not have the property " + quoted(part) + " in " + quoted(fieldName));
            }
            from = dot + 1;
        }
        addProperty(target, fieldName.substr(from), NaN, _properties.field(fieldName).toFloat());
    };
    // A record's names are read where they are kept, without a list of their copies.
    if (const runtime::DynamicObject* record = _properties.asAnonymous()) {
        for (size_t i = 0; i < record->size(); ++i) add(record->fields()[i].first);
        return;
    }
    for (const std::string& fieldName : _properties.fieldNames()) add(fieldName);
}

Value VarTween::read(size_t i) const {
    const PropertyInfo& info = (*_propertyInfos)[i];
    if (const runtime::FieldInfo* access = info.access) {
        runtime::Object& object = *info.object.asObject();
        if (access->getter) return access->getter(object);
        if (access->get) return access->get(object);
    }
    return propertyOf(info.object, info.field);
}

void VarTween::writeValue(size_t i, double value) const {
    const PropertyInfo& info = (*_propertyInfos)[i];
    if (const runtime::FieldInfo* access = info.access; access && (access->setter || access->set)) {
        runtime::Object& object = *info.object.asObject();
        if (access->setter) access->setter(object, Value(value));
        else access->set(object, Value(value));
        return;
    }
    if (info.object.isNull()) return;
    info.object.setProperty(info.field, Value(value));
}

void VarTween::setStartValues() {
    if (!_propertyInfos) return;
    for (size_t i = 0; i < _propertyInfos->size(); ++i) {
        const std::string& field = (*_propertyInfos)[i].field;
        if (read(i).isNull()) throw runtime::Exception("The object does not have the property " + quoted(field));
        const double value = numericValue(read(i));
        if (std::isnan(value)) throw runtime::Exception("The property " + quoted(field) + " is not numeric.");
        Write& w = writeAt(i);
        w.startValue = value;
        w.range -= value;
    }
}

bool VarTween::write(size_t i, const Write& w) {
    // A tween destroyed by its own onStart or onUpdate (or by a setter) has no records left.
    if (!active || !w.writer) return false;
    const double value = w.startValue + w.range * scale;
    if (w.target) w.writer->write(*w.writer, *w.target, value);
    else writeValue(i, value);
    return true;
}

void VarTween::update(double elapsed) {
    const double delay = executions > 0 ? loopDelay : startDelay;
    if (_secondsSinceStart < delay) {
        advance(elapsed);
        return;
    }
    // A values record without fields has nothing to read or write.
    if (std::isnan(nearWrites_[0].startValue) && nearWrites_[0].writer) setStartValues();
    advance(elapsed);
    static_assert(kNearWrites == 2);
    if (!write(0, nearWrites_[0]) || !write(1, nearWrites_[1])) return;
    for (size_t i = kNearWrites; i - kNearWrites < farWrites_.size(); ++i) {
        if (!write(i, farWrites_[i - kNearWrites])) return;
    }
}

void VarTween::clearProperties() {
    if (_propertyInfos) {
        // The list's room is kept for the next list this tween builds.
        _propertyInfos->clear();
        spareInfos_ = std::move(*_propertyInfos);
    }
    _propertyInfos.reset();
    nearWrites_ = {};
    farWrites_.clear();
}

void VarTween::reconfigure_(const Ref<runtime::DynamicObject>& options, const Ref<FinTweenManager>& manager) {
    _object = nullptr;
    _properties = nullptr;
    clearProperties();
    configure_(options, manager);
}

void VarTween::destroy() {
    FinTween::destroy();
    _object = nullptr;
    _properties = nullptr;
    clearProperties();
}

}  // namespace finch::tweens::misc

namespace {

using finch::tweens::misc::VarTween;
using runtime::Value;

// The list and its records are made for each read from the records the tween runs on, so a read by
// name gives them as copies that refuse edits; a list written back by name replaces the tween's.
Value infosValue(const VarTween& t) {
    if (!t._propertyInfos) return Value();
    std::vector<Value> items;
    for (size_t i = 0; i < t._propertyInfos->size(); ++i) {
        const VarTween::PropertyInfo& info = (*t._propertyInfos)[i];
        const VarTween::Write& w = t.writeAt(i);
        Value record = Value::object();
        record.setField("object", info.object);
        record.setField("field", Value(info.field));
        record.setField("startValue", Value(w.startValue));
        record.setField("range", Value(w.range));
        items.push_back(record);
    }
    return Value::array(std::move(items));
}

void setInfos(VarTween& t, const Value& v) {
    t.clearProperties();
    const runtime::Array* array = v.asArray();
    if (!array) return;
    t._propertyInfos.emplace();
    for (const Value& record : array->items) {
        t.addProperty(record.field("object"), record.field("field").toString(), record.field("startValue").toFloat(),
                      record.field("range").toFloat());
    }
}

}  // namespace

RUNTIME_REGISTER_CLASS(finch::tweens::misc::VarTween, "finch.tweens.misc.VarTween", finch::tweens::FinTween) {
    using runtime::Args;
    c.field("_object", &VarTween::_object).field("_properties", &VarTween::_properties);
    c.field("_propertyInfos", [](VarTween& t) { return infosValue(t); }, [](VarTween& t, const Value& v) { setInfos(t, v); });
    c.method("tween", 3, [](VarTween& t, Args a) {
        return Value(&t.tween(runtime::arg<Value>(a, 0), runtime::arg<Value>(a, 1), runtime::arg<double>(a, 2)));
    });
    c.method("initializeVars", &VarTween::initializeVars).method("setStartValues", &VarTween::setStartValues);
    c.constructor([](Args a) {
        return runtime::make<VarTween>(runtime::argOr<runtime::Ref<runtime::DynamicObject>>(a, 0, nullptr),
                                       runtime::argOr<runtime::Ref<finch::tweens::FinTweenManager>>(a, 1, nullptr));
    });
}

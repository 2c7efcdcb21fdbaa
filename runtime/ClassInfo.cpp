#include "runtime/ClassInfo.h"

#include <algorithm>
#include <map>

#include "runtime/IntMap.h"
#include "runtime/Links.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"

namespace runtime {

namespace {
namespace classinfo_detail {

// A class entered by name, with its record or the function that builds it (once, thread-safely:
// the record is the describing function's local static).
struct Registered {
    const ClassInfo* info = nullptr;
    const ClassInfo& (*describe)() = nullptr;

    [[nodiscard]] const ClassInfo& get() const { return info ? *info : describe(); }
};

// Registration runs during static initialisation, so the table is a function-local static. The
// keys are the records' own names or literals, which live as long as the program.
std::map<std::string_view, Registered, std::less<>>& classTable() {
    static std::map<std::string_view, Registered, std::less<>> table;
    return table;
}

// Whether a value written by name hands over objects, alone or in an array: only then can the
// write make a link that must be refused.
bool handsObjects(const Value& value) {
    if (value.type() == Value::Type::Object) return true;
    // Asked by kind, not by asArray: a miss there would count as the member asking for a list.
    if (!value.isArray()) return false;
    const auto& items = value.asArray()->items;
    return std::any_of(items.begin(), items.end(), [](const Value& item) { return item.type() == Value::Type::Object; });
}

// A member written by name keeps the links in step (runtime/Links.h): what the object lists before
// and after the write tells which links it made, which are admitted, and which it took away from
// this end only. One that would let a walk come back to where it began, or nest past the limit,
// gets its previous value back, and the write is the runtime's error. A number into a member of
// numbers, the write of every frame, goes straight through.
void writeMember(const FieldInfo& f, const std::function<void(Object&, const Value&)>& write, Object& object,
                 const Value& value) {
    const NumberWrite& numbers = &write == &f.set ? f.setNumber : f.setterNumber;
    if (value.isNumber() && numbers) return write(object, value);
    const LinkSnapshot links = snapshotLinks(object);
    // Read back only where the write may be refused. A member that cannot be read back (a
    // write-only one, or a getter that throws on the object as it is) is given null instead.
    Value before;
    if (handsObjects(value)) {
        try {
            if (f.get) before = f.get(object);
            else if (f.getter) before = f.getter(object);
        } catch (const Exception&) {
        }
    }
    write(object, value);
    const LinkVerdict verdict = admitWrittenLinks(object, links);
    if (verdict == LinkVerdict::Admitted) return;
    write(object, before);
    if (verdict == LinkVerdict::TooDeep) throw Exception(linkTooDeepText());
    throw Exception("A write by name cannot link an object back to itself, directly or through what it links to.");
}

// A list, a record or a map that nothing but the value a read gives holds.
Object* unheldContainer(const Value& v) {
    Object* o = v.asObject().get();
    const Value::Type type = v.type();
    if (!o || o->refCount() != 1 || (type != Value::Type::Array && type != Value::Type::Anonymous && type != Value::Type::Object)) {
        return nullptr;
    }
    return o;
}

// What a read by name gives, with the copies in it marked (see ClassInfo::getField). Each container
// marked has a single holder, so the walk meets none twice; it keeps its own list of what is left
// to look at, however deep the copy.
Value asRead(Value read) {
    Object* first = unheldContainer(read);
    if (!first) return read;
    std::vector<Object*> left{first};
    const auto mark = [&left](ReadOnlyCopyMark& copy, const auto& values) {
        copy.markReadOnlyCopy();
        for (const auto& entry : values) {
            if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Value>) {
                if (Object* inner = unheldContainer(entry)) left.push_back(inner);
            } else if (Object* inner = unheldContainer(entry.second)) {
                left.push_back(inner);
            }
        }
    };
    while (!left.empty()) {
        Object* o = left.back();
        left.pop_back();
        if (auto* a = dynamic_cast<Array*>(o)) mark(*a, a->items);
        else if (auto* d = dynamic_cast<DynamicObject*>(o)) mark(*d, d->fields());
        else if (auto* ints = dynamic_cast<IntMap*>(o)) mark(*ints, ints->entries());
        else if (auto* strings = dynamic_cast<StringMap*>(o)) mark(*strings, strings->entries());
        else if (auto* objects = dynamic_cast<ObjectMap*>(o)) mark(*objects, objects->entries());
    }
    return read;
}

}  // namespace classinfo_detail
}  // namespace

ClassInfo::ClassInfo(std::string name, BaseResolver base) : name_(std::move(name)), base_(base) {}

std::string ClassInfo::shortName() const {
    size_t dot = name_.rfind('.');
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

const ClassInfo* ClassInfo::base() const { return base_ ? &base_() : nullptr; }

bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base()) {
        if (c == other) return true;
    }
    return false;
}

FieldInfo& ClassInfo::addField(std::string name) {
    if (FieldInfo* existing = editField(name)) {
        *existing = FieldInfo{};
        existing->name = std::move(name);
        return *existing;
    }
    fields_.push_back(FieldInfo{});
    fields_.back().name = std::move(name);
    return fields_.back();
}

FieldInfo* ClassInfo::editField(std::string_view name) {
    for (auto& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

void ClassInfo::addMethod(MethodInfo method) {
    for (auto& m : methods_) {
        if (m.name == method.name) {
            m = std::move(method);
            return;
        }
    }
    methods_.push_back(std::move(method));
}

void ClassInfo::addStatic(StaticInfo member) {
    for (auto& s : statics_) {
        if (s.name == member.name) {
            s = std::move(member);
            return;
        }
    }
    statics_.push_back(std::move(member));
}

const FieldInfo* ClassInfo::ownField(std::string_view name) const {
    for (const auto& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const MethodInfo* ClassInfo::ownMethod(std::string_view name) const {
    for (const auto& m : methods_) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

const FieldInfo* ClassInfo::findField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base()) {
        if (const FieldInfo* f = c->ownField(name)) return f;
    }
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base()) {
        if (const MethodInfo* m = c->ownMethod(name)) return m;
    }
    return nullptr;
}

const StaticInfo* ClassInfo::findStatic(std::string_view name) const {
    for (const auto& s : statics_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool ClassInfo::hasField(std::string_view name) const { return findField(name) || findMethod(name); }

std::vector<std::string> ClassInfo::instanceFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base()) chain.push_back(c);
    std::vector<std::string> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : (*it)->fields_) {
            // A redeclared field keeps its place from the base class.
            if (f.listed && std::find(out.begin(), out.end(), f.name) == out.end()) out.push_back(f.name);
        }
    }
    return out;
}

std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base()) chain.push_back(c);
    std::vector<std::string> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : (*it)->fields_) {
            if (std::find(out.begin(), out.end(), f.name) == out.end()) out.push_back(f.name);
        }
    }
    return out;
}

std::vector<std::string> ClassInfo::ownNames() const {
    std::vector<std::string> out;
    for (const auto& f : fields_) out.push_back(f.name);
    for (const auto& m : methods_) out.push_back(m.name);
    return out;
}

std::vector<std::string> ClassInfo::methodNames() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base()) chain.push_back(c);
    std::vector<std::string> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& m : (*it)->methods_) {
            if (std::find(out.begin(), out.end(), m.name) == out.end()) out.push_back(m.name);
        }
    }
    return out;
}

std::vector<std::string> ClassInfo::staticNames() const {
    std::vector<std::string> out;
    for (const auto& s : statics_) out.push_back(s.name);
    return out;
}

void ClassInfo::invalidField(std::string_view name) const { throw Exception("Invalid field:" + std::string(name)); }

Value ClassInfo::getField(Object& object, std::string_view name) const {
    if (const FieldInfo* f = findField(name)) {
        if (f->get) return classinfo_detail::asRead(f->get(object));
        if (f->getter) return classinfo_detail::asRead(f->getter(object));
    }
    if (findMethod(name)) return method(object, name);
    if (absentFieldsReadNull_) return Value();
    invalidField(name);
}

Value ClassInfo::getProperty(Object& object, std::string_view name) const {
    if (const FieldInfo* f = findField(name); f && f->getter) return classinfo_detail::asRead(f->getter(object));
    return getField(object, name);
}

void ClassInfo::setField(Object& object, std::string_view name, const Value& value) const {
    const FieldInfo* f = findField(name);
    if (!f) invalidField(name);
    if (f->set) return classinfo_detail::writeMember(*f, f->set, object, value);
    // An accessor-only property.
    if (!f->get && f->setter) return classinfo_detail::writeMember(*f, f->setter, object, value);
    invalidField(name);
}

void ClassInfo::setProperty(Object& object, std::string_view name, const Value& value) const {
    if (const FieldInfo* f = findField(name); f && f->setter) return classinfo_detail::writeMember(*f, f->setter, object, value);
    setField(object, name, value);
}

Value ClassInfo::method(Object& object, std::string_view name) const {
    const MethodInfo* m = findMethod(name);
    if (!m) invalidField(name);
    Ref<Object> self(&object);
    return Value(DynamicFunction::keyedMethod(&object, m, [self, m](Args args) { return m->call(*self, args); }));
}

Value ClassInfo::getStatic(std::string_view name) const {
    const StaticInfo* s = findStatic(name);
    if (!s) invalidField(name);
    return classinfo_detail::asRead(s->get());
}

void ClassInfo::setStatic(std::string_view name, const Value& value) const {
    const StaticInfo* s = findStatic(name);
    if (!s || !s->set) invalidField(name);
    s->set(value);
}

Ref<Object> ClassInfo::create(Args args) const {
    if (!create_) throw Exception("Class cannot be created: " + name_);
    return create_(args);
}

Ref<Object> ClassInfo::createEmpty() const {
    if (!createEmpty_) throw Exception("Class cannot be created empty: " + name_);
    return createEmpty_();
}

const ClassInfo* ClassInfo::forName(std::string_view dottedName) {
    auto& table = classinfo_detail::classTable();
    auto it = table.find(dottedName);
    return it == table.end() ? nullptr : &it->second.get();
}

std::vector<const ClassInfo*> ClassInfo::all() {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, entry] : classinfo_detail::classTable()) out.push_back(&entry.get());
    return out;
}

void ClassInfo::registerClass(const ClassInfo& info) { classinfo_detail::classTable()[info.name()] = {&info, nullptr}; }

void ClassInfo::registerClass(std::string_view dottedName, const ClassInfo& (*describe)()) {
    classinfo_detail::classTable()[dottedName] = {nullptr, describe};
}

ClassAllowList::ClassAllowList(std::initializer_list<std::string_view> names) {
    for (auto n : names) allow(n);
}

void ClassAllowList::allow(std::string_view dottedName) {
    if (!allows(dottedName)) names_.emplace_back(dottedName);
}

bool ClassAllowList::allows(std::string_view dottedName) const {
    return std::find(names_.begin(), names_.end(), dottedName) != names_.end();
}

const ClassInfo& ClassAllowList::resolveClass(std::string_view dottedName) const {
    if (!allows(dottedName)) throw Exception("Class not allowed: " + std::string(dottedName));
    const ClassInfo* info = ClassInfo::forName(dottedName);
    if (!info) throw Exception("Class not found: " + std::string(dottedName));
    return *info;
}

const EnumInfo& ClassAllowList::resolveEnum(std::string_view dottedName) const {
    if (!allows(dottedName)) throw Exception("Enum not allowed: " + std::string(dottedName));
    const EnumInfo* info = EnumInfo::forName(dottedName);
    if (!info) throw Exception("Enum not found: " + std::string(dottedName));
    return *info;
}

Ref<Object> ClassAllowList::create(std::string_view dottedName, Args args) const {
    return resolveClass(dottedName).create(args);
}

Ref<Object> ClassAllowList::createEmpty(std::string_view dottedName) const {
    return resolveClass(dottedName).createEmpty();
}

}  // namespace runtime

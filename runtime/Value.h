// The dynamic value: what the system reads and writes by name (property tweens, save data, the
// asset manifest, native event records) and passes through the native entry points ("o").
// One set of conversions serves every package.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace runtime {

class Value;
class ClassInfo;
class EnumValue;

// Marks a list, a record or a map that a by-name read made as a copy of its owner's member: each
// read makes a new one, so an edit of it would be lost without a word. Such a copy refuses edits
// with the runtime's error; a change is written back by name, where the owner takes it (and checks
// it). A copy of a marked value, made by whoever read it, is that reader's own and takes edits.
class ReadOnlyCopyMark {
public:
    ReadOnlyCopyMark() noexcept = default;
    ReadOnlyCopyMark(const ReadOnlyCopyMark&) noexcept {}
    ReadOnlyCopyMark& operator=(const ReadOnlyCopyMark&) noexcept { return *this; }

    [[nodiscard]] bool isReadOnlyCopy() const noexcept { return readOnlyCopy_; }
    void markReadOnlyCopy() noexcept { readOnlyCopy_ = true; }

protected:
    ~ReadOnlyCopyMark() = default;
    // "Cannot edit a copy read by name" when the value is marked.
    void checkEditable() const;

private:
    bool readOnlyCopy_ = false;
};

// A growable array of dynamic values. Its items are read through `items`; a change goes through
// `edit()`, which refuses a copy read by name (ReadOnlyCopyMark), or, for the one that keeps the
// list as its own, through `editAsHolder()`.
class Array : public Object, public ReadOnlyCopyMark {
    std::vector<Value> items_;

public:
    Array() = default;
    explicit Array(std::vector<Value> items);
    // A copy is its maker's own, whether or not `other` refuses edits.
    Array(const Array& other);
    Array& operator=(const Array&) = delete;
    [[nodiscard]] ValueKind_ valueKind_() const noexcept override { return ValueKind_::Array; }

    const std::vector<Value>& items = items_;
    // The items, to change, for code that changes a list it was handed.
    [[nodiscard]] std::vector<Value>& edit() {
        checkEditable();
        return items_;
    }
    // The items, to change, for the one that keeps this list as its own (the code that made it, the
    // member that holds it): a copy read by name that a write or a call by name left a member to
    // keep is that member's from then on, and what it changes is seen by all who hold the list.
    [[nodiscard]] std::vector<Value>& editAsHolder() noexcept { return items_; }
};

// An anonymous object: string-keyed fields kept in insertion order. `set` and `remove` refuse a
// copy read by name (ReadOnlyCopyMark).
class DynamicObject : public Object, public ReadOnlyCopyMark {
public:
    [[nodiscard]] ValueKind_ valueKind_() const noexcept override { return ValueKind_::Anonymous; }
    [[nodiscard]] bool has(std::string_view name) const;
    // Null when absent.
    [[nodiscard]] Value get(std::string_view name) const;
    void set(std::string_view name, Value value);
    bool remove(std::string_view name);
    // Defined below Value: their bodies need it complete.
    [[nodiscard]] const std::vector<std::pair<std::string, Value>>& fields() const;
    [[nodiscard]] size_t size() const;

private:
    // Looked up by string_view as it is: a lookup never builds a key string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    std::vector<std::pair<std::string, Value>> fields_;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
};

using DynamicFunction = Function<Value(std::span<const Value>)>;

// A function value held by a Value.
class FunctionObject : public Object {
public:
    explicit FunctionObject(DynamicFunction fn) : function(std::move(fn)) {}
    [[nodiscard]] ValueKind_ valueKind_() const noexcept override { return ValueKind_::Function; }
    DynamicFunction function;
};

class Value;

// Told of every conversion of a value to a reference kind (a class, an array, an anonymous object,
// a function, an enumeration) that finds a value of another kind, on the thread that set it. A
// tool that calls entries by name learns from it which of its arguments they take as objects and
// of what class; nothing is told while no watch is set.
class KindWatch {
public:
    // `wanted` is the class the conversion asked for; `accepts` tells whether an object is one.
    virtual void missed(const Value& value, const std::type_info& wanted, bool (*accepts)(const Object*)) noexcept = 0;

protected:
    ~KindWatch() = default;
};

// Sets this thread's watch (null: none) and gives back the one it replaces.
KindWatch* setKindWatch(KindWatch* watch) noexcept;

namespace watch_detail {
extern thread_local KindWatch* kindWatch;
template <class T>
bool isA(const Object* o) {
    return dynamic_cast<const T*>(o) != nullptr;
}
void missed(const Value& value, const std::type_info& wanted, bool (*accepts)(const Object*)) noexcept;
}  // namespace watch_detail

class Value {
public:
    enum class Type : uint8_t { Null, Bool, Int, Float, String, Object, Array, Anonymous, Function, Enum, Class };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : type_(Type::Bool) { scalar_.b = b; }
    Value(int32_t i) noexcept : type_(Type::Int) { scalar_.i = i; }
    Value(double f) noexcept : type_(Type::Float) { scalar_.f = f; }
    Value(const char* s) : type_(s ? Type::String : Type::Null), string_(s ? s : "") {}
    Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
    Value(std::string_view s) : type_(Type::String), string_(s) {}
    Value(const ClassInfo* c) noexcept : type_(c ? Type::Class : Type::Null) { scalar_.c = c; }
    Value(DynamicFunction fn);
    Value(Ref<Object> o);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(const Ref<T>& o) : Value(Ref<Object>(o)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(T* o) : Value(Ref<Object>(o)) {}

    // Ints stay 32-bit; other integer types become floats as the runtime's numbers did.
    static Value fromInt64(int64_t v) noexcept;
    [[nodiscard]] static Value array(std::vector<Value> items = {});
    [[nodiscard]] static Value object();  // a new, empty anonymous object

    [[nodiscard]] Type type() const noexcept { return type_; }
    [[nodiscard]] bool isNull() const noexcept { return type_ == Type::Null; }
    [[nodiscard]] bool isBool() const noexcept { return type_ == Type::Bool; }
    [[nodiscard]] bool isInt() const noexcept { return type_ == Type::Int; }
    [[nodiscard]] bool isFloat() const noexcept { return type_ == Type::Float; }
    [[nodiscard]] bool isNumber() const noexcept { return type_ == Type::Int || type_ == Type::Float; }
    [[nodiscard]] bool isString() const noexcept { return type_ == Type::String; }
    // True for every reference kind (object, array, anonymous, function, enum).
    [[nodiscard]] bool isObject() const noexcept { return static_cast<bool>(object_); }
    [[nodiscard]] bool isArray() const noexcept { return type_ == Type::Array; }
    [[nodiscard]] bool isAnonymous() const noexcept { return type_ == Type::Anonymous; }
    [[nodiscard]] bool isFunction() const noexcept { return type_ == Type::Function; }
    [[nodiscard]] bool isEnum() const noexcept { return type_ == Type::Enum; }
    [[nodiscard]] bool isClass() const noexcept { return type_ == Type::Class; }

    // Numbers: NaN gives -2147483648, ±infinity 0, otherwise the low 32 bits of the truncated
    // value; true is 1; everything else (null, strings, objects) 0.
    [[nodiscard]] int32_t toInt32() const noexcept;
    // Ints exactly, true 1, everything else 0.
    [[nodiscard]] double toFloat() const noexcept;
    // False for null, false, 0 and NaN; true for every other number and every string or reference.
    [[nodiscard]] bool toBool() const noexcept;
    // The runtime's text form:
    //   null "null"; booleans "true"/"false"; ints in decimal; floats as "%.15g" (1 -> "1",
    //   0.5 -> "0.5", 1e21 -> "1e+21") with "NaN", "Infinity" and "-Infinity"; strings as they are;
    //   arrays "[1,a,null]" (items in their own form, strings unquoted); anonymous objects
    //   "{ x : 1, y : b }" in insertion order ("{}" when empty); enum values "Name" or
    //   "Name(arg,arg)"; class values their dotted name; functions "<function>"; an exception its
    //   toString(); an object of a registered class the result of its registered "toString"
    //   method, else its dotted class name (its short name where the class asks for that); any
    //   other object "<object>". A container met again while it is being printed shows as "<...>".
    [[nodiscard]] std::string toString() const;

    [[nodiscard]] const std::string& asString() const;  // throws unless a string
    [[nodiscard]] const Ref<Object>& asObject() const noexcept { return object_; }
    template <class T>
    [[nodiscard]] Ref<T> as() const noexcept {
        T* p = dynamic_cast<T*>(object_.get());
        if (!p && watch_detail::kindWatch) [[unlikely]] watch_detail::missed(*this, typeid(T), &watch_detail::isA<T>);
        return Ref<T>(p);
    }
    [[nodiscard]] Array* asArray() const noexcept;
    [[nodiscard]] DynamicObject* asAnonymous() const noexcept;
    [[nodiscard]] const DynamicFunction* asFunction() const noexcept;
    [[nodiscard]] EnumValue* asEnum() const noexcept;
    [[nodiscard]] const ClassInfo* asClass() const noexcept { return type_ == Type::Class ? scalar_.c : nullptr; }

    // Field access by name. Anonymous objects: an absent field reads as null, a write adds it.
    // Objects of registered classes: the field itself (no accessor runs; a method reads as a
    // bound function), the write converted to the field's type. Class values: the class's static
    // members. Anything else, or a name the class does not know: "Invalid field:" + name.
    [[nodiscard]] Value field(std::string_view name) const;
    void setField(std::string_view name, Value value) const;
    // The same through property accessors (get_name / set_name) where the class has them.
    [[nodiscard]] Value getProperty(std::string_view name) const;
    void setProperty(std::string_view name, Value value) const;
    // True when field() would find `name` (anonymous: present; registered class: a field,
    // property or method; class value: a static member).
    [[nodiscard]] bool hasField(std::string_view name) const;
    // The names field() can list: an anonymous object's keys in order, a registered object's
    // instance fields (ClassInfo::instanceFields), a class value's static names; else empty.
    [[nodiscard]] std::vector<std::string> fieldNames() const;
    // The registered class of an object value, or null.
    [[nodiscard]] const ClassInfo* classOf() const;

    // Calls a function value; throws "Null Function Pointer" on null.
    Value call(std::span<const Value> args = {}) const;

    // The runtime's equality: numbers by value (an int equals the same float), strings by
    // characters, enums structurally, everything else by identity.
    bool operator==(const Value& o) const noexcept;

private:
    Type type_ = Type::Null;
    union Scalar {
        bool b;
        int32_t i;
        double f;
        const ClassInfo* c;
    } scalar_{};
    std::string string_;
    Ref<Object> object_;
};

inline const std::vector<std::pair<std::string, Value>>& DynamicObject::fields() const { return fields_; }
inline size_t DynamicObject::size() const { return fields_.size(); }

// Shared number conversions, for code that holds a double rather than a Value.
[[nodiscard]] int32_t toInt32(double v) noexcept;
[[nodiscard]] std::string formatFloat(double v);  // "%.15g"; "NaN", "Infinity", "-Infinity"

}  // namespace runtime

// The closed, compiled-in class registry: what the system reaches by name (property tweens, save
// data, the asset manifest, records written by the native layer). A class that is reached by name
// declares RUNTIME_CLASS(Type) in its body (runtime/ClassDecl.h, all a header needs) and describes
// itself once in its .cpp, which includes this file:
//
//   RUNTIME_REGISTER_CLASS(heron::geom::Point, "heron.geom.Point", runtime::Object) {
//       c.field("x", &Point::x).field("y", &Point::y);
//       c.property("length", &Point::get_length, nullptr);
//       c.method("clone", &Point::clone);
//       c.constructor([](runtime::Args a) {
//           return runtime::make<Point>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)); });
//   }
//
// Registration runs during static initialisation, so lookups by name are complete once main has
// started; a class's record is built the first time it is used. The registration sits in the file
// that defines getClass() (and so the vtable): a class that any code constructs brings its
// registration into the link; one that only a name reaches needs its library linked whole or one
// reference to T::classInfo(). Plain C++ code calls C++ directly; the registry is never on a hot
// path. Anything read from a file creates classes only through a ClassAllowList.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "runtime/ValueConversions.h"

namespace runtime {

// ---- The registry -------------------------------------------------------------------------------

// A member or setter taking a double, written with one plain call: the per-frame writes of
// property tweens. `write` trusts the object to be of the describing class; a caller that keeps
// the record checks that once with `holds`.
struct NumberWrite {
    void (*write)(const NumberWrite&, Object&, double) = nullptr;
    bool (*holds)(Object&) = nullptr;
    // The member pointer that `write` goes through.
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};

    explicit operator bool() const noexcept { return write != nullptr; }
};

struct FieldInfo {
    std::string name;
    std::function<Value(Object&)> get;                    // plain read; null for accessor-only names
    std::function<void(Object&, const Value&)> set;       // plain write; null when not writable
    std::function<Value(Object&)> getter;                 // read through the property accessor
    std::function<void(Object&, const Value&)> setter;    // write through the property accessor
    // The same two writes for a member that takes a double, with no Value on the way; empty for
    // members of other types.
    NumberWrite setNumber;
    NumberWrite setterNumber;
    bool listed = true;                                   // part of instanceFields()
};

struct MethodInfo {
    std::string name;
    std::function<Value(Object&, Args)> call;
    int32_t arity = -1;  // the arguments the entry reads, in order; -1 where its registration does not say
};

struct StaticInfo {
    std::string name;
    std::function<Value()> get;
    std::function<void(const Value&)> set;  // null when not writable by name
    int32_t arity = -1;                     // of a function, as MethodInfo::arity
};

class ClassInfo {
public:
    using Creator = std::function<Ref<Object>(Args)>;
    using EmptyCreator = std::function<Ref<Object>()>;
    using BaseResolver = const ClassInfo& (*)();

    ClassInfo(std::string name, BaseResolver base);

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    // The last part of the dotted name ("Point" for "heron.geom.Point").
    [[nodiscard]] std::string shortName() const;
    [[nodiscard]] const ClassInfo* base() const;
    // True for this class and every class derived from it.
    [[nodiscard]] bool isSubclassOf(const ClassInfo* other) const;

    // Own and inherited members; a derived class's member hides a base member of the same name.
    [[nodiscard]] const FieldInfo* findField(std::string_view name) const;
    [[nodiscard]] const MethodInfo* findMethod(std::string_view name) const;
    [[nodiscard]] const StaticInfo* findStatic(std::string_view name) const;  // this class only
    // True when `name` is a field, property or method of the class.
    [[nodiscard]] bool hasField(std::string_view name) const;
    // Listed instance fields in declaration order, base class first.
    [[nodiscard]] std::vector<std::string> instanceFields() const;
    // Every field and property name, listed or not, own and inherited.
    [[nodiscard]] std::vector<std::string> fieldNames() const;
    // The names this class registers itself (fields, properties, methods), not its base's.
    [[nodiscard]] std::vector<std::string> ownNames() const;
    [[nodiscard]] std::vector<std::string> methodNames() const;  // own and inherited
    [[nodiscard]] std::vector<std::string> staticNames() const;  // this class only

    // Reads a field directly (an accessor-only property through its getter, a method as a
    // function bound to `object`). Unknown names throw "Invalid field:" + name. A list, a record or
    // a map that the read gives and nothing else holds (a member converted for the read, one a
    // getter built) is a copy: it refuses edits, which would reach no one (ReadOnlyCopyMark), and so
    // do the lists, records and maps only it holds. The same holds for getProperty and getStatic.
    [[nodiscard]] Value getField(Object& object, std::string_view name) const;
    // Reads through the property getter where there is one, otherwise as getField.
    [[nodiscard]] Value getProperty(Object& object, std::string_view name) const;
    // Stores directly into the field, converted to its type, without running a setter.
    void setField(Object& object, std::string_view name, const Value& value) const;
    // Stores through the property setter where there is one, otherwise as setField.
    void setProperty(Object& object, std::string_view name, const Value& value) const;
    // The method `name` bound to `object` (the value keeps the object alive); two fetches of the
    // same method on the same object compare equal.
    [[nodiscard]] Value method(Object& object, std::string_view name) const;

    [[nodiscard]] Value getStatic(std::string_view name) const;
    void setStatic(std::string_view name, const Value& value) const;

    // A new instance from constructor arguments in order (missing ones take the defaults).
    [[nodiscard]] Ref<Object> create(Args args = {}) const;
    // A new instance made without the construction logic: through the class's EmptyInit
    // constructor when it has one, else its default constructor (member defaults apply).
    [[nodiscard]] Ref<Object> createEmpty() const;
    [[nodiscard]] bool canCreate() const noexcept { return static_cast<bool>(create_); }
    [[nodiscard]] bool canCreateEmpty() const noexcept { return static_cast<bool>(createEmpty_); }

    // The registered class of that dotted name, or null (enumerations are never found here).
    [[nodiscard]] static const ClassInfo* forName(std::string_view dottedName);
    [[nodiscard]] static std::vector<const ClassInfo*> all();
    // Enters a class into the lookup by name.
    static void registerClass(const ClassInfo& info);
    // Enters a class whose record `describe` builds on its first use; RUNTIME_REGISTER_CLASS does
    // this at start-up. The name must outlive the program (a literal).
    static void registerClass(std::string_view dottedName, const ClassInfo& (*describe)());

    // Filled by ClassBuilder while the class describes itself.
    FieldInfo& addField(std::string name);
    [[nodiscard]] FieldInfo* editField(std::string_view name);  // this class's own field or null
    void addMethod(MethodInfo method);
    void addStatic(StaticInfo member);
    void setCreator(Creator create) { create_ = std::move(create); }
    void setEmptyCreator(EmptyCreator create) { createEmpty_ = std::move(create); }
    // Reading a name the class does not know yields null instead of throwing (writing still throws).
    void setAbsentFieldsReadNull(bool value) noexcept { absentFieldsReadNull_ = value; }

private:
    [[nodiscard]] const FieldInfo* ownField(std::string_view name) const;
    [[nodiscard]] const MethodInfo* ownMethod(std::string_view name) const;
    [[noreturn]] void invalidField(std::string_view name) const;

    std::string name_;
    BaseResolver base_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<StaticInfo> statics_;
    Creator create_;
    EmptyCreator createEmpty_;
    bool absentFieldsReadNull_ = false;
};

// Classes and enumerations that a file (save data, manifest, maps) may name. Creation by a name
// read from outside goes through here: a name that is not on the list is refused before any
// lookup, so nothing is constructed for it.
class ClassAllowList {
public:
    ClassAllowList() = default;
    ClassAllowList(std::initializer_list<std::string_view> names);

    void allow(std::string_view dottedName);
    [[nodiscard]] bool allows(std::string_view dottedName) const;
    // Throws "Class not allowed: <name>" or "Class not found: <name>".
    [[nodiscard]] const ClassInfo& resolveClass(std::string_view dottedName) const;
    // Throws "Enum not allowed: <name>" or "Enum not found: <name>".
    [[nodiscard]] const EnumInfo& resolveEnum(std::string_view dottedName) const;
    [[nodiscard]] Ref<Object> create(std::string_view dottedName, Args args = {}) const;
    [[nodiscard]] Ref<Object> createEmpty(std::string_view dottedName) const;

private:
    std::vector<std::string> names_;
};

// ---- Describing a class ---------------------------------------------------------------------

namespace class_detail {
template <class M>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using result = R;
    static constexpr size_t arity = sizeof...(A);
    template <size_t I>
    using arg = std::decay_t<std::tuple_element_t<I, std::tuple<A...>>>;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};
template <class F>
struct FunctionArity;
template <class R, class... A>
struct FunctionArity<R(A...)> : std::integral_constant<int32_t, static_cast<int32_t>(sizeof...(A))> {};

template <class T>
T& self(Object& o) {
    // Most accesses by name reach an object of exactly the registered class: comparing the type
    // spares them the hierarchy walk of a dynamic_cast, which costs more than the access itself.
    if (typeid(o) == typeid(T)) return static_cast<T&>(o);
    T* p = dynamic_cast<T*>(&o);
    if (!p) throw Exception("Invalid Cast");
    return *p;
}

template <class T>
bool holds(Object& o) {
    return dynamic_cast<T*>(&o) != nullptr;
}
// A NumberWrite through member pointer M of T (a double member or a setter taking a double).
template <class T, class M>
NumberWrite numberWrite(M member) {
    static_assert(sizeof(M) <= sizeof(NumberWrite::member), "member pointer too large");
    NumberWrite w;
    w.holds = &holds<T>;
    std::memcpy(w.member, &member, sizeof member);
    w.write = [](const NumberWrite& record, Object& o, double v) {
        M m;
        std::memcpy(&m, record.member, sizeof m);
        if constexpr (std::is_member_function_pointer_v<M>) (static_cast<T&>(o).*m)(v);
        else static_cast<T&>(o).*m = v;
    };
    return w;
}

// Argument I of a call by name as parameter type A; bit I of MayBeNullMask lets it be null.
template <uint64_t MayBeNullMask, class A, size_t I>
A argument(Args args) {
    return fromArgument<A>(I < args.size() ? args[I] : Value(), ((MayBeNullMask >> I) & 1) != 0);
}

template <uint64_t MayBeNullMask, class R, class Call, class... A, size_t... I>
Value callConverted(Call&& call, Args args, std::index_sequence<I...>, std::tuple<A...>*) {
    if constexpr (std::is_void_v<R>) {
        call(argument<MayBeNullMask, std::decay_t<A>, I>(args)...);
        return Value();
    } else {
        return toValue<std::decay_t<R>>(call(argument<MayBeNullMask, std::decay_t<A>, I>(args)...));
    }
}

template <class T, uint64_t MayBeNullMask, class R, class C, class... A>
std::function<Value(Object&, Args)> methodCaller(R (C::*fn)(A...)) {
    return [fn](Object& o, Args args) -> Value {
        T& obj = self<T>(o);
        return callConverted<MayBeNullMask, R>(
            [&](auto&&... a) -> decltype(auto) { return (obj.*fn)(std::forward<decltype(a)>(a)...); }, args,
            std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    };
}
template <class T, uint64_t MayBeNullMask, class R, class C, class... A>
std::function<Value(Object&, Args)> methodCaller(R (C::*fn)(A...) const) {
    return [fn](Object& o, Args args) -> Value {
        const T& obj = self<T>(o);
        return callConverted<MayBeNullMask, R>(
            [&](auto&&... a) -> decltype(auto) { return (obj.*fn)(std::forward<decltype(a)>(a)...); }, args,
            std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    };
}
template <uint64_t MayBeNullMask, class R, class... A>
std::function<Value(Args)> staticCaller(R (*fn)(A...)) {
    return [fn](Args args) -> Value {
        return callConverted<MayBeNullMask, R>(
            [&](auto&&... a) -> decltype(auto) { return fn(std::forward<decltype(a)>(a)...); }, args,
            std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    };
}

// The parameter types of a member function or function pointer.
template <class F>
struct Parameters;
template <class C, class R, class... A>
struct Parameters<R (C::*)(A...)> {
    using types = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct Parameters<R (C::*)(A...) const> : Parameters<R (C::*)(A...)> {};
template <class R, class... A>
struct Parameters<R (*)(A...)> {
    using types = std::tuple<std::decay_t<A>...>;
};

// A parameter marked as one that may be null must be one that would refuse null.
template <class P, size_t I>
constexpr bool refusesNullAt() {
    if constexpr (I >= std::tuple_size_v<P>) {
        return false;
    } else {
        return RefusesNull<std::tuple_element_t<I, P>>::value;
    }
}
template <class F, size_t... I>
constexpr bool marksObjectParameters() {
    return (refusesNullAt<typename Parameters<F>::types, I>() && ...);
}
}  // namespace class_detail

// Describes class T into its ClassInfo. Without constructor(), create() default-constructs T
// (arguments ignored); without emptyConstructor(), createEmpty() uses T(EmptyInit) when T has
// it, else T's default constructor. A type whose name has a comma (a template) is registered
// through an alias.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {
        if constexpr (!std::is_abstract_v<T>) {
            if constexpr (std::is_default_constructible_v<T>) {
                info_.setCreator([](Args) -> Ref<Object> { return make<T>(); });
            }
            if constexpr (std::is_constructible_v<T, EmptyInit>) {
                info_.setEmptyCreator([]() -> Ref<Object> { return make<T>(EmptyInit{}); });
            } else if constexpr (std::is_default_constructible_v<T>) {
                info_.setEmptyCreator([]() -> Ref<Object> { return make<T>(); });
            }
        }
    }

    // A data member, read and written by name with conversion to its type.
    template <class M, class C>
    ClassBuilder& field(std::string name, M C::*member) {
        FieldInfo& f = info_.addField(std::move(name));
        f.get = [member](Object& o) { return toValue<std::remove_cv_t<M>>(class_detail::self<T>(o).*member); };
        if constexpr (!std::is_const_v<M>) {
            f.set = [member](Object& o, const Value& v) { class_detail::self<T>(o).*member = fromValue<M>(v); };
            if constexpr (std::is_same_v<M, double>) {
                f.setNumber = class_detail::numberWrite<T>(member);
            }
        }
        return *this;
    }
    // A field with its own access (a null `set` makes it read-only by name).
    ClassBuilder& field(std::string name, std::function<Value(T&)> get, std::function<void(T&, const Value&)> set = nullptr) {
        FieldInfo& f = info_.addField(std::move(name));
        f.get = [get](Object& o) { return get(class_detail::self<T>(o)); };
        if (set) f.set = [set](Object& o, const Value& v) { set(class_detail::self<T>(o), v); };
        return *this;
    }
    // Accessors for `name` (get_name / set_name), used by property access. When a field of that
    // name was described before, they attach to it; otherwise the name is an unlisted property.
    // Either accessor may be nullptr.
    template <class G, class S>
    ClassBuilder& property(std::string name, G getter, S setter) {
        FieldInfo* f = info_.editField(name);
        if (!f) {
            f = &info_.addField(std::move(name));
            f->listed = false;
        }
        if constexpr (!std::is_null_pointer_v<G>) {
            using R = typename class_detail::MemberFn<G>::result;
            f->getter = [getter](Object& o) { return toValue<std::decay_t<R>>((class_detail::self<T>(o).*getter)()); };
        }
        if constexpr (!std::is_null_pointer_v<S>) {
            using A = typename class_detail::MemberFn<S>::template arg<0>;
            f->setter = [setter](Object& o, const Value& v) { (class_detail::self<T>(o).*setter)(fromValue<A>(v)); };
            if constexpr (std::is_same_v<A, double>) {
                f->setterNumber = class_detail::numberWrite<T>(setter);
            }
        }
        return *this;
    }
    // Writes by name to `name` (its field and its property setter, described before) take only
    // values of the enumeration `info`: for a member that holds the enumeration's value itself.
    ClassBuilder& enumeration(std::string_view name, const EnumInfo& (*info)()) {
        FieldInfo* f = info_.editField(name);
        if (!f) throw Exception("Invalid field:" + std::string(name));
        const auto checked = [info](const std::function<void(Object&, const Value&)>& set) {
            return [info, set](Object& o, const Value& v) { set(o, Value(info().checkedValue(v))); };
        };
        if (f->set) f->set = checked(f->set);
        if (f->setter) f->setter = checked(f->setter);
        return *this;
    }
    // Reads of names the class does not know yield null rather than "Invalid field:".
    ClassBuilder& absentFieldsReadNull() {
        info_.setAbsentFieldsReadNull(true);
        return *this;
    }
    // Hides a described field from instanceFields() while keeping it readable by name.
    ClassBuilder& unlisted(std::string_view name) {
        if (FieldInfo* f = info_.editField(name)) f->listed = false;
        return *this;
    }
    // A member function, called with its arguments converted (missing ones convert as null; an
    // object parameter refuses null unless it is named in `mayBeNull`).
    template <class M, size_t... N>
    ClassBuilder& method(std::string name, M fn, MayBeNull<N...> = {}) {
        if constexpr (std::is_member_function_pointer_v<M>) {
            static_assert(class_detail::marksObjectParameters<M, N...>(),
                          "mayBeNull names a parameter that is no object");
            info_.addMethod({std::move(name), class_detail::methodCaller<T, MayBeNull<N...>::mask>(fn),
                             static_cast<int32_t>(class_detail::MemberFn<M>::arity)});
        } else {
            static_assert(sizeof...(N) == 0, "a written-out method reads a parameter that may be null with argOr");
            return method(std::move(name), -1, fn);
        }
        return *this;
    }
    // A method written out over its argument list, reading the first `arity` arguments.
    template <class F>
    ClassBuilder& method(std::string name, int32_t arity, F fn) {
        std::function<Value(T&, Args)> call = fn;
        info_.addMethod({std::move(name), [call](Object& o, Args a) { return call(class_detail::self<T>(o), a); }, arity});
        return *this;
    }
    // Methods of a base that this class offers by name as its own, its overrides among them:
    // registered here with the base's entries, whose virtual calls reach this class's code.
    ClassBuilder& inherits(std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) {
            const MethodInfo* inherited = info_.base() ? info_.base()->findMethod(name) : nullptr;
            if (!inherited) throw Exception("Invalid field:" + std::string(name));
            info_.addMethod(*inherited);
        }
        return *this;
    }
    // A class-level variable, read and written by name.
    template <class M>
    ClassBuilder& staticField(std::string name, M* variable) {
        StaticInfo s{std::move(name), [variable] { return toValue<std::remove_const_t<M>>(*variable); }, nullptr};
        if constexpr (!std::is_const_v<M>) s.set = [variable](const Value& v) { *variable = fromValue<M>(v); };
        info_.addStatic(std::move(s));
        return *this;
    }
    ClassBuilder& staticField(std::string name, std::function<Value()> get, std::function<void(const Value&)> set = nullptr) {
        info_.addStatic({std::move(name), std::move(get), std::move(set)});
        return *this;
    }
    // A class-level function, read by name as a function value; its arguments convert as a
    // method's.
    template <class F, size_t... N>
    ClassBuilder& staticMethod(std::string name, F fn, MayBeNull<N...> = {}) {
        if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>) {
            static_assert(class_detail::marksObjectParameters<F, N...>(),
                          "mayBeNull names a parameter that is no object");
            return staticFunction(std::move(name), class_detail::FunctionArity<std::remove_pointer_t<F>>::value,
                                  class_detail::staticCaller<MayBeNull<N...>::mask>(fn));
        } else {
            static_assert(sizeof...(N) == 0, "a written-out function reads a parameter that may be null with argOr");
            return staticFunction(std::move(name), -1, std::function<Value(Args)>(fn));
        }
    }
    // A class-level function written out over its argument list, reading the first `arity`.
    template <class F>
    ClassBuilder& staticMethod(std::string name, int32_t arity, F fn) {
        return staticFunction(std::move(name), arity, std::function<Value(Args)>(fn));
    }
    // Creation by name from an argument list (use argOr for the constructor's defaults).
    template <class F>
    ClassBuilder& constructor(F create) {
        info_.setCreator([create](Args a) -> Ref<Object> { return Ref<Object>(create(a)); });
        return *this;
    }
    template <class F>
    ClassBuilder& emptyConstructor(F create) {
        info_.setEmptyCreator([create]() -> Ref<Object> { return Ref<Object>(create()); });
        return *this;
    }

private:
    ClassBuilder& staticFunction(std::string name, int32_t arity, std::function<Value(Args)> call) {
        Value fnValue{DynamicFunction([call](Args a) { return call(a); })};
        info_.addStatic({std::move(name), [fnValue] { return fnValue; }, nullptr, arity});
        return *this;
    }

    ClassInfo& info_;
};

template <class T>
[[nodiscard]] const ClassInfo& describeClass(const char* name, ClassInfo::BaseResolver base, void (*describe)(ClassBuilder<T>&)) {
    auto* info = new ClassInfo(name, base);  // lives for the whole program, like the class itself
    ClassBuilder<T> builder(*info);
    describe(builder);
    return *info;
}

template <class Base>
[[nodiscard]] constexpr ClassInfo::BaseResolver baseResolver() {
    if constexpr (std::is_same_v<Base, Object>) return nullptr;
    else return &Base::classInfo;
}

struct ClassRegistrar {
    explicit ClassRegistrar(const ClassInfo& (*info)()) { ClassInfo::registerClass(info()); }
    // Registers the name only: describing hundreds of classes up front would cost every start a
    // few milliseconds for records that a run mostly never reads.
    ClassRegistrar(std::string_view dottedName, const ClassInfo& (*info)()) { ClassInfo::registerClass(dottedName, info); }
};

}  // namespace runtime

#define RUNTIME_CONCAT2(a, b) a##b
#define RUNTIME_CONCAT(a, b) RUNTIME_CONCAT2(a, b)

// In the class's .cpp, followed by a block that describes the class through `c`
// (a runtime::ClassBuilder<Type>&). Base is runtime::Object or a registered class.
#define RUNTIME_REGISTER_CLASS(Type, dottedName, Base) \
    RUNTIME_REGISTER_CLASS_AS(Type, dottedName, Base, RUNTIME_CONCAT(runtime_class_, __COUNTER__))
#define RUNTIME_REGISTER_CLASS_AS(Type, dottedName, Base, id)                                             \
    const ::runtime::ClassInfo& Type::classInfo() {                                                    \
        static const ::runtime::ClassInfo& info = ::runtime::describeClass<Type>(                      \
            dottedName, ::runtime::baseResolver<Base>(), &Type::describeClass_);                       \
        return info;                                                                                   \
    }                                                                                                  \
    const ::runtime::ClassInfo* Type::getClass() const { return &Type::classInfo(); }                  \
    static const ::runtime::ClassRegistrar RUNTIME_CONCAT(id, _registrar)(dottedName, &Type::classInfo); \
    void Type::describeClass_([[maybe_unused]] ::runtime::ClassBuilder<Type> & c)

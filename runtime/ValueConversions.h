// How values cross the by-name boundary: a C++ member's type converted to a Value when it is read
// and back when it is written (fromValue / toValue), and an argument of a call by name converted
// to its parameter's type (fromArgument, with arg / argOr for positional arguments), which refuses
// what a write would quietly make null. The class registry (runtime/ClassInfo.h) builds its fields,
// methods and constructors on these.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Enum.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"
#include "runtime/NullReference.h"
#include "runtime/Nullable.h"
#include "runtime/ObjectMap.h"
#include "runtime/Ref.h"
#include "runtime/StringMap.h"
#include "runtime/Utf.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace runtime {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsWeak : std::false_type {};
template <class T>
struct IsWeak<Weak<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsObjectPointer : std::false_type {};
template <class T>
    requires std::is_base_of_v<Object, T>
struct IsObjectPointer<T*> : std::true_type {
    using element = std::remove_cv_t<T>;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsOptional<Nullable<T>> : std::true_type {
    using element = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using element = T;
};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using key = K;
    using element = V;
};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using key = K;
    using element = V;
};
template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<Function<R(A...)>> : std::true_type {};

template <class T>
[[nodiscard]] T fromValue(const Value& v);
template <class T>
[[nodiscard]] Value toValue(const T& x);

namespace class_detail {
template <class R, class... A, size_t... I>
Function<R(A...)> wrapDynamic(const Value& v, std::index_sequence<I...>);
template <class R, class... A>
Value wrapTyped(const Function<R(A...)>& fn);
}  // namespace class_detail

// How a by-name write converts the value to the member's type: numbers as toInt32/toFloat (a
// float stored into an int is truncated, a bool gives 0 or 1), a registered enumeration's C++ enum
// through EnumInfo::indexOfValue (anything but its own value or index refused), strings from their text form (null
// gives ""; UTF-16 text is converted), references by checked cast (an object of another class gives null), arrays item by
// item, functions wrapped so that they convert their arguments.
template <class T>
T fromValue(const Value& v) {
    if constexpr (std::is_same_v<T, Value>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        return v.toBool();
    } else if constexpr (RegisteredEnum<T>) {
        // Refused ("Invalid Cast"), null included, rather than taken as the default the argument
        // would have had: another enumeration's value or a stray number was once stored as if
        // it were one of this enumeration's.
        return static_cast<T>(enumInfoOf<T>().indexOfValue(v));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(v.toInt32());
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
        return static_cast<T>(v.toInt32());
    } else if constexpr (std::is_integral_v<T>) {
        double d = v.toFloat();
        if (!(d >= -9.2e18 && d <= 9.2e18)) return 0;
        return static_cast<T>(d);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v.toFloat());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.isString()) return v.asString();
        return v.isNull() ? std::string() : v.toString();
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return utf::toUtf16(fromValue<std::string>(v));
    } else if constexpr (std::is_same_v<T, const ClassInfo*>) {
        return v.asClass();
    } else if constexpr (IsOptional<T>::value) {
        if (v.isNull()) return std::nullopt;
        return fromValue<typename IsOptional<T>::element>(v);
    } else if constexpr (IsEnumRef<T>::value) {
        return T(T::info().checkedValue(v));
    } else if constexpr (IsRef<T>::value) {
        return v.template as<typename IsRef<T>::element>();
    } else if constexpr (IsObjectPointer<T>::value) {
        return v.template as<typename IsObjectPointer<T>::element>().get();  // the value keeps the object
    } else if constexpr (IsWeak<T>::value) {
        return T(v.template as<typename IsWeak<T>::element>().get());
    } else if constexpr (IsVector<T>::value) {
        T out;
        if (const Array* a = v.asArray()) {
            out.reserve(a->items.size());
            for (const Value& item : a->items) out.push_back(fromValue<typename IsVector<T>::element>(item));
        }
        return out;
    } else if constexpr (IsMap<T>::value) {
        // From any of the runtime's maps, or from an anonymous object (its keys as strings, or as
        // numbers for a numeric key type).
        T out;
        using K = typename IsMap<T>::key;
        using E = typename IsMap<T>::element;
        const Object* object = v.asObject().get();
        if (const auto* ints = dynamic_cast<const IntMap*>(object)) {
            for (const auto& [key, item] : ints->entries()) out.insert_or_assign(fromValue<K>(Value(key)), fromValue<E>(item));
        } else if (const auto* strings = dynamic_cast<const StringMap*>(object)) {
            for (const auto& [key, item] : strings->entries()) out.insert_or_assign(fromValue<K>(Value(key)), fromValue<E>(item));
        } else if (const auto* objects = dynamic_cast<const ObjectMap*>(object)) {
            for (const auto& [key, item] : objects->entries()) out.insert_or_assign(fromValue<K>(key), fromValue<E>(item));
        } else if (const DynamicObject* d = v.asAnonymous()) {
            for (const auto& [name, item] : d->fields()) {
                if constexpr (std::is_arithmetic_v<K>) {
                    char* end = nullptr;
                    const double number = std::strtod(name.c_str(), &end);
                    if (name.empty() || *end != '\0') continue;  // not a number: no key of this map
                    out.insert_or_assign(fromValue<K>(Value(number)), fromValue<E>(item));
                } else {
                    out.insert_or_assign(fromValue<K>(Value(name)), fromValue<E>(item));
                }
            }
        }
        return out;
    } else if constexpr (std::is_same_v<T, DynamicFunction>) {
        const DynamicFunction* f = v.asFunction();
        return f ? *f : DynamicFunction();
    } else if constexpr (IsFunction<T>::value) {
        return [&]<class R, class... A>(Function<R(A...)>*) {
            return class_detail::wrapDynamic<R, A...>(v, std::index_sequence_for<A...>{});
        }(static_cast<T*>(nullptr));
    } else {
        static_assert(sizeof(T) == 0, "no conversion from Value to this type");
    }
}

// How a value crosses to the by-name side: ints of up to 32 bits as Int (unsigned ones keep their
// bits), wider integers as Int when they fit, else Float; a registered enumeration's C++ enum as
// its value; null for empty optionals, references and functions; lists copied into a new Array and
// maps into a new map of the runtime (which a read by name then gives as a copy: ClassInfo::getField).
template <class T>
Value toValue(const T& x) {
    if constexpr (std::is_same_v<T, Value>) {
        return x;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(x);
    } else if constexpr (RegisteredEnum<T>) {
        return Value(enumInfoOf<T>().singleton(static_cast<int32_t>(x)));
    } else if constexpr (std::is_enum_v<T>) {
        return Value(static_cast<int32_t>(x));
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
        return Value(static_cast<int32_t>(x));
    } else if constexpr (std::is_integral_v<T>) {
        return Value::fromInt64(static_cast<int64_t>(x));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Value(static_cast<double>(x));
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const ClassInfo*>) {
        return Value(x);
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return Value(utf::toUtf8(x));
    } else if constexpr (IsOptional<T>::value) {
        return x ? toValue(*x) : Value();
    } else if constexpr (IsRef<T>::value || IsEnumRef<T>::value) {
        return Value(x);
    } else if constexpr (IsObjectPointer<T>::value) {
        return Value(x);
    } else if constexpr (IsWeak<T>::value) {
        return Value(x.lock());
    } else if constexpr (IsVector<T>::value) {
        std::vector<Value> items;
        items.reserve(x.size());
        for (const auto& item : x) items.push_back(toValue(item));
        return Value::array(std::move(items));
    } else if constexpr (IsMap<T>::value) {
        // The runtime's map of the key's kind: by integer, by string, else by object identity.
        using K = typename IsMap<T>::key;
        if constexpr (std::is_integral_v<K> && sizeof(K) <= 4) {
            auto out = make<IntMap>();
            for (const auto& [key, item] : x) out->set(static_cast<int32_t>(key), toValue(item));
            return Value(out);
        } else if constexpr (std::is_same_v<K, std::string>) {
            auto out = make<StringMap>();
            for (const auto& [key, item] : x) out->set(key, toValue(item));
            return Value(out);
        } else {
            auto out = make<ObjectMap>();
            for (const auto& [key, item] : x) out->set(toValue(key), toValue(item));
            return Value(out);
        }
    } else if constexpr (std::is_same_v<T, DynamicFunction>) {
        return Value(x);
    } else if constexpr (IsFunction<T>::value) {
        return class_detail::wrapTyped(x);
    } else {
        static_assert(sizeof(T) == 0, "no conversion from this type to Value");
    }
}

// A parameter that a method, static function or constructor called by name uses as an object: a
// reference, a raw pointer or a weak reference to a class.
template <class T>
inline constexpr bool IsObjectParameter = IsRef<T>::value || IsObjectPointer<T>::value || IsWeak<T>::value;
// The class such a parameter refers to.
template <class T>
using ObjectParameterElement =
    typename std::conditional_t<IsRef<T>::value, IsRef<T>, std::conditional_t<IsWeak<T>::value, IsWeak<T>, IsObjectPointer<T>>>::element;

// A parameter that refuses null unless its registration says it may be null: an object, an
// enumeration held by reference, and a list (or an optional list) of them, whose items it refuses.
template <class T>
struct RefusesNull : std::bool_constant<IsObjectParameter<T> || IsEnumRef<T>::value> {};
template <class T, class A>
struct RefusesNull<std::vector<T, A>> : RefusesNull<T> {};
template <class T>
struct RefusesNull<std::optional<T>> : std::bool_constant<IsVector<T>::value && RefusesNull<T>::value> {};

// What a call by name makes of an argument: a write's conversion (fromValue), except that an object
// parameter takes only an object of its class, or null where `mayBeNull` says the callee handles
// null itself. Anything else is refused before the call: a null as "Null Object Reference", an
// object of another class (or a value of another kind) as "Invalid Cast"; a write would give null
// for both, which a method would then dereference. An enumeration held by reference refuses null
// the same way, as "Invalid Cast", like a C++ enum that cannot hold null. A list parameter takes
// each item as a single argument of its item type, `mayBeNull` saying whether items may be null.
template <class T>
[[nodiscard]] T fromArgument(const Value& v, bool mayBeNull) {
    if constexpr (IsObjectParameter<T>) {
        if (v.isNull()) {
            if (!mayBeNull) throwNullReference();
            return T();
        }
        Ref<ObjectParameterElement<T>> object = v.template as<ObjectParameterElement<T>>();
        if (!object) throw Exception("Invalid Cast");
        if constexpr (IsRef<T>::value) return object;
        else if constexpr (IsObjectPointer<T>::value) return object.get();  // the argument keeps the object
        else return T(object.get());
    } else if constexpr (IsEnumRef<T>::value) {
        if (v.isNull() && !mayBeNull) throw Exception("Invalid Cast");
        return fromValue<T>(v);
    } else if constexpr (IsOptional<T>::value) {
        if (v.isNull()) return std::nullopt;
        return fromArgument<typename IsOptional<T>::element>(v, mayBeNull);
    } else if constexpr (IsVector<T>::value && RefusesNull<T>::value) {
        T out;
        if (const Array* a = v.asArray()) {
            out.reserve(a->items.size());
            for (const Value& item : a->items) out.push_back(fromArgument<typename IsVector<T>::element>(item, mayBeNull));
        }
        return out;
    } else {
        return fromValue<T>(v);
    }
}

// Argument `i` of a call by name converted to T, or `fallback` when it is missing or null: a
// constructor's default, and for an object parameter, `nullptr` as the fallback is how a written-out
// method or constructor says that the parameter may be null.
template <class T>
[[nodiscard]] T argOr(Args args, size_t i, T fallback) {
    if (i >= args.size() || args[i].isNull()) return fallback;
    return fromArgument<T>(args[i], false);
}
// Argument `i` of a call by name converted to T; a missing one converts as null (0, false, "", an
// empty optional), and an object parameter refuses it (see fromArgument).
template <class T>
[[nodiscard]] T arg(Args args, size_t i) {
    return fromArgument<T>(i < args.size() ? args[i] : Value(), false);
}

// Names the parameters (by position) of a method or static function registered by name that may
// be null: the callee handles null itself. Written at the registration, e.g.
//   c.method("getBounds", &DisplayObject::getBounds, runtime::mayBeNull<0>);
// Every other object parameter refuses null (see fromArgument).
template <size_t... I>
struct MayBeNull {
    static constexpr uint64_t mask = ((uint64_t{1} << I) | ... | uint64_t{0});
};
template <size_t... I>
inline constexpr MayBeNull<I...> mayBeNull{};

namespace class_detail {
// A typed function presented as a function value, comparing as that function. Converting back
// unwraps it, so a function read by name and written back keeps its identity (listeners are
// removed by identity). Called by name, it takes its arguments as a method by name does: an object
// parameter refuses null and an object of another class.
template <class R, class... A>
struct TypedAsDynamic {
    Function<R(A...)> fn;
    Value operator()(Args args) const {
        return [&]<size_t... I>(std::index_sequence<I...>) -> Value {
            if constexpr (std::is_void_v<R>) {
                fn(fromArgument<std::decay_t<A>>(I < args.size() ? args[I] : Value(), false)...);
                return Value();
            } else {
                return toValue<std::decay_t<R>>(
                    fn(fromArgument<std::decay_t<A>>(I < args.size() ? args[I] : Value(), false)...));
            }
        }(std::index_sequence_for<A...>{});
    }
};
// A function value stored into a typed function member; it compares as the value it carries.
template <class R, class... A>
struct DynamicAsTyped {
    DynamicFunction fn;
    R operator()(A... a) const {
        Value args[sizeof...(A) + 1] = {toValue(std::decay_t<A>(a))...};
        Value r = fn(std::span<const Value>(args, sizeof...(A)));
        if constexpr (!std::is_void_v<R>) return fromValue<std::decay_t<R>>(r);
    }
};

template <class R, class... A, size_t... I>
Function<R(A...)> wrapDynamic(const Value& v, std::index_sequence<I...>) {
    const DynamicFunction* f = v.asFunction();
    if (!f) return nullptr;
    if (const auto* typed = f->template target<TypedAsDynamic<R, A...>>()) return typed->fn;
    return Function<R(A...)>::sameAs(*f, DynamicAsTyped<R, A...>{*f});
}
template <class R, class... A>
Value wrapTyped(const Function<R(A...)>& fn) {
    if (fn.isNull()) return Value();
    if (const auto* dynamic = fn.template target<DynamicAsTyped<R, A...>>()) return Value(dynamic->fn);
    return Value(DynamicFunction::sameAs(fn, TypedAsDynamic<R, A...>{fn}));
}
}  // namespace class_detail

}  // namespace runtime

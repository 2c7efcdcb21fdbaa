// Enumerations with arguments: a value is (enum type, constructor index, arguments) and compares
// structurally. Nullary constructors are shared singletons of their EnumInfo. An enumeration that
// is reached by name registers itself in its .cpp:
//
//   RUNTIME_REGISTER_ENUM(preFlagEnum, "kite.callbacks.PreFlag",
//                         {{"ACCEPT", 0}, {"IGNORE", 0}, {"ACCEPT_ONCE", 0}, {"IGNORE_ONCE", 0}});
//
// and declares `const runtime::EnumInfo& preFlagEnum();` in its header.
#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class EnumInfo;

class EnumValue : public Object {
public:
    EnumValue(const EnumInfo* type, int32_t index, std::vector<Value> args = {})
        : type(type), index(index), args(std::move(args)) {}
    [[nodiscard]] ValueKind_ valueKind_() const noexcept override { return ValueKind_::Enum; }

    [[nodiscard]] bool equals(const EnumValue& o) const noexcept;
    // The constructor's name, or its index when the type is unknown.
    [[nodiscard]] std::string constructorName() const;
    [[nodiscard]] std::string toString() const;

    const EnumInfo* type;
    int32_t index;
    std::vector<Value> args;
};

class EnumInfo {
public:
    struct Constructor {
        std::string name;
        int32_t arity = 0;
    };

    EnumInfo(std::string name, std::initializer_list<Constructor> constructors);
    EnumInfo(const EnumInfo&) = delete;  // values point at their EnumInfo
    EnumInfo& operator=(const EnumInfo&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] const std::vector<Constructor>& constructors() const noexcept { return constructors_; }
    [[nodiscard]] std::vector<std::string> constructorNames() const;
    // The index of a constructor, or -1.
    [[nodiscard]] int32_t indexOf(std::string_view constructorName) const noexcept;

    // A value of constructor `name`: errors "No such constructor <Enum>.<name>" and
    // "Constructor <Enum>.<name> takes N argument(s), got M".
    [[nodiscard]] Value create(std::string_view constructorName, std::span<const Value> args = {}) const;
    // The same by index: "Enum index N is out of range for <Enum>" besides the arity error.
    [[nodiscard]] Value createByIndex(int32_t index, std::span<const Value> args = {}) const;
    // The constructor index of a value written by name into a member of this enumeration or read
    // as a method's or constructor's argument of it: a value of this enumeration, or a nullary
    // constructor's index. Anything else is refused, never taken as some constructor: another
    // enumeration's value, text, null or any other kind as "Invalid Cast", an index as by createByIndex.
    [[nodiscard]] int32_t indexOfValue(const Value& value) const;
    // The same for a member that holds the value itself: a value of this enumeration keeps its
    // arguments, and null stays null.
    [[nodiscard]] Ref<EnumValue> checkedValue(const Value& value) const;
    // The shared value of a nullary constructor (null for one that takes arguments).
    [[nodiscard]] const Ref<EnumValue>& singleton(int32_t index) const;
    // Every nullary constructor's value, in constructor order.
    [[nodiscard]] std::vector<Value> allNullary() const;

    // The registered enumeration of that dotted name, or null (classes are never found here).
    [[nodiscard]] static const EnumInfo* forName(std::string_view dottedName);
    static void registerEnum(const EnumInfo& info);

private:
    std::string name_;
    std::vector<Constructor> constructors_;
    std::vector<Ref<EnumValue>> singletons_;
};

struct EnumRegistrar {
    explicit EnumRegistrar(const EnumInfo& (*info)()) { EnumInfo::registerEnum(info()); }
};

// A C++ enum whose constructors a registered enumeration names in the same order. Members of that
// type read by name as the enumeration's values and are written through indexOfValue.
template <class E>
concept RegisteredEnum = std::is_enum_v<E> && requires(const E* e) {
    { runtimeEnumOf(e) } -> std::same_as<const EnumInfo&>;
};
template <RegisteredEnum E>
[[nodiscard]] const EnumInfo& enumInfoOf() {
    return runtimeEnumOf(static_cast<const E*>(nullptr));
}

// A value of one registered enumeration held by reference (constructors with arguments keep
// them). As a member written by name or an argument of a call by name it takes only that
// enumeration's values, a nullary constructor's whole index, or null: any enumeration value fits
// a plain Ref<EnumValue>, and a bar once took an alignment for its fill direction.
template <const EnumInfo& (*Info)()>
class EnumRef : public Ref<EnumValue> {
public:
    using Ref<EnumValue>::Ref;
    EnumRef(const Ref<EnumValue>& value) noexcept : Ref<EnumValue>(value) {}
    EnumRef(Ref<EnumValue>&& value) noexcept : Ref<EnumValue>(std::move(value)) {}
    [[nodiscard]] static const EnumInfo& info() { return Info(); }
};

template <class T>
struct IsEnumRef : std::false_type {};
template <const EnumInfo& (*Info)()>
struct IsEnumRef<EnumRef<Info>> : std::true_type {};

}  // namespace runtime

// Ties a C++ enum to its registered enumeration; in the enum's own namespace, after `accessor`.
#define RUNTIME_ENUM_OF(Type, accessor) \
    [[maybe_unused]] inline const ::runtime::EnumInfo& runtimeEnumOf(const Type*) { return accessor(); }

#define RUNTIME_ENUM_CONCAT2(a, b) a##b
#define RUNTIME_ENUM_CONCAT(a, b) RUNTIME_ENUM_CONCAT2(a, b)
// Defines `const runtime::EnumInfo& accessor()` and registers the enumeration by name at start-up.
#define RUNTIME_REGISTER_ENUM(accessor, dottedName, ...)                                              \
    const ::runtime::EnumInfo& accessor() {                                                           \
        static const ::runtime::EnumInfo& info = *new ::runtime::EnumInfo(dottedName, __VA_ARGS__);   \
        return info;                                                                                  \
    }                                                                                                 \
    static const ::runtime::EnumRegistrar RUNTIME_ENUM_CONCAT(runtime_enum_registrar_, __COUNTER__)(&accessor)

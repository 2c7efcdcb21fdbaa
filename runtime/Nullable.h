// The system's nullable values: a number, text, array or map that may hold nothing, which a caller
// by name can write null into. Not a reference (runtime/Ref.h), but reached into with the same check.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "runtime/NullReference.h"

namespace runtime {

// A member that may hold nothing (a nullable number, text or array of the system): reaching into it
// while it holds nothing is the runtime's "Null Object Reference", as for a null reference, where a
// plain std::optional would read storage that holds no value. Everything else is std::optional's.
template <class T>
class Nullable : public std::optional<T> {
public:
    using std::optional<T>::optional;
    Nullable() noexcept = default;
    Nullable(const std::optional<T>& o) : std::optional<T>(o) {}
    Nullable(std::optional<T>&& o) noexcept(std::is_nothrow_move_constructible_v<T>) : std::optional<T>(std::move(o)) {}
    Nullable(const Nullable&) = default;
    Nullable(Nullable&&) = default;
    Nullable& operator=(const Nullable&) = default;
    Nullable& operator=(Nullable&&) = default;
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Nullable>)
    Nullable& operator=(U&& value) {
        std::optional<T>::operator=(std::forward<U>(value));
        return *this;
    }

    T* operator->() { return &checked(); }
    const T* operator->() const { return &checked(); }
    T& operator*() & { return checked(); }
    const T& operator*() const& { return checked(); }
    T&& operator*() && { return std::move(checked()); }
    T& value() & { return checked(); }
    const T& value() const& { return checked(); }

private:
    T& checked() {
        if (!this->has_value()) [[unlikely]] throwNullReference();
        return std::optional<T>::operator*();
    }
    const T& checked() const {
        if (!this->has_value()) [[unlikely]] throwNullReference();
        return std::optional<T>::operator*();
    }
};

// Compared as the optionals they are; without these, std::optional's own comparisons each fit as
// well as the other.
template <class T, class U>
bool operator==(const Nullable<T>& a, const Nullable<U>& b) {
    return static_cast<const std::optional<T>&>(a) == static_cast<const std::optional<U>&>(b);
}
template <class T, class U>
bool operator==(const Nullable<T>& a, const std::optional<U>& b) {
    return static_cast<const std::optional<T>&>(a) == b;
}

}  // namespace runtime

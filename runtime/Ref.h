// Strong, intrusive pointer to a runtime::Object. Ownership follows the system's ownership
// (containers own children, spaces own bodies); a back-link that a caller can keep longer than its
// object is a runtime::Weak (runtime/Weak.h), never a raw pointer.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "runtime/Object.h"

namespace runtime {

// Throws the runtime's "Null Object Reference": what an access through a null reference was for
// the system's callers, an error they can catch, never the end of the process. Out of line so
// that the check each dereference makes stays one branch.
[[noreturn]] void throwNullReference();

template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // Takes a new reference; safe for `this` inside a constructor.
    Ref(T* p) noexcept : ptr_(p) {
        if (ptr_) retainOf(ptr_);
    }
    Ref(const Ref& o) noexcept : Ref(o.ptr_) {}
    Ref(Ref&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : ptr_(static_cast<T*>(o.detach())) {}
    ~Ref() {
        if (ptr_) releaseOf(ptr_);
    }

    Ref& operator=(const Ref& o) noexcept {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        Ref().swap(*this);
        return *this;
    }

    // Wraps a pointer whose creation reference the caller hands over.
    [[nodiscard]] static Ref adopt(T* p) noexcept {
        Ref r;
        r.ptr_ = p;
        return r;
    }
    // Gives up ownership without releasing.
    [[nodiscard]] T* detach() noexcept { return std::exchange(ptr_, nullptr); }

    void swap(Ref& o) noexcept { std::swap(ptr_, o.ptr_); }
    [[nodiscard]] T* get() const noexcept { return ptr_; }
    T* operator->() const {
        if (!ptr_) [[unlikely]] throwNullReference();
        return ptr_;
    }
    T& operator*() const {
        if (!ptr_) [[unlikely]] throwNullReference();
        return *ptr_;
    }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& o) const noexcept { return ptr_ == o.get(); }
    bool operator==(const T* p) const noexcept { return ptr_ == p; }
    bool operator==(std::nullptr_t) const noexcept { return ptr_ == nullptr; }

private:
    // The count's own calls, so that a class with a `release` of its own meaning (an input's
    // button release) still frees.
    template <class U>
    static void retainOf(U* p) noexcept {
        if constexpr (std::is_base_of_v<Object, U>) static_cast<const Object*>(p)->retain();
        else p->retain();
    }
    template <class U>
    static void releaseOf(U* p) noexcept {
        if constexpr (std::is_base_of_v<Object, U>) static_cast<const Object*>(p)->release();
        else p->release();
    }

    T* ptr_ = nullptr;
};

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

template <class T, class... Args>
[[nodiscard]] Ref<T> make(Args&&... args) {
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

// Checked downcast: null when the object is not a T.
template <class T, class U>
[[nodiscard]] Ref<T> cast(const Ref<U>& r) noexcept {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace runtime

template <class T>
struct std::hash<runtime::Ref<T>> {
    size_t operator()(const runtime::Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};

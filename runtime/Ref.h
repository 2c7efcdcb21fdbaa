// Strong, intrusive pointer to a runtime::Object. Ownership follows the system's ownership
// (containers own children, spaces own bodies); a back-link that a caller can keep longer than its
// object is a runtime::Weak (runtime/Weak.h), never a raw pointer.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "runtime/NullReference.h"
#include "runtime/Object.h"

namespace runtime {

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

// A weak reference to a runtime::Object: it never keeps its object alive and reads null from the
// moment the object's last strong reference goes. Back-links that a caller can keep longer than
// the object itself (an event's targets, a control's device) are weak, so no use of the public
// interface can reach freed memory. An object pays for this only once something refers to it
// weakly: the control block is made by the first weak reference and shared by all of them.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "runtime/NullReference.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace runtime {

template <class T>
class Weak {
public:
    Weak() noexcept = default;
    Weak(std::nullptr_t) noexcept {}
    Weak(T* p) : ptr_(p), control_(p ? p->weakControl_() : nullptr) {
        if (control_) ++control_->links;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Ref<U>& r) : Weak(static_cast<T*>(r.get())) {}
    Weak(const Weak& o) noexcept : ptr_(o.ptr_), control_(o.control_) {
        if (control_) ++control_->links;
    }
    Weak(Weak&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)), control_(std::exchange(o.control_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Weak<U>& o) : Weak(static_cast<T*>(o.get())) {}
    ~Weak() { unlink(); }

    Weak& operator=(const Weak& o) noexcept {
        Weak(o).swap(*this);
        return *this;
    }
    Weak& operator=(Weak&& o) noexcept {
        Weak(std::move(o)).swap(*this);
        return *this;
    }
    Weak& operator=(T* p) {
        if (p != get() || !p) Weak(p).swap(*this);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak& operator=(const Ref<U>& r) {
        return *this = static_cast<T*>(r.get());
    }
    Weak& operator=(std::nullptr_t) noexcept {
        Weak().swap(*this);
        return *this;
    }

    // The object, or null once it is gone.
    [[nodiscard]] T* get() const noexcept { return control_ && control_->object ? ptr_ : nullptr; }
    // A strong reference for as long as the caller needs the object; null once it is gone.
    [[nodiscard]] Ref<T> lock() const noexcept { return Ref<T>(get()); }
    [[nodiscard]] bool expired() const noexcept { return get() == nullptr; }
    explicit operator bool() const noexcept { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) [[unlikely]] throwNullReference();
        return p;
    }

    void reset() noexcept { Weak().swap(*this); }
    void swap(Weak& o) noexcept {
        std::swap(ptr_, o.ptr_);
        std::swap(control_, o.control_);
    }

    template <class U>
    bool operator==(const Weak<U>& o) const noexcept { return get() == o.get(); }
    template <class U>
    bool operator==(const Ref<U>& o) const noexcept { return get() == o.get(); }
    bool operator==(const T* p) const noexcept { return get() == p; }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

private:
    void unlink() noexcept {
        if (control_ && --control_->links == 0) delete control_;
        control_ = nullptr;
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    Object::WeakControl_* control_ = nullptr;
};

// A weak reference seen through an interface that is not itself a runtime::Object (a display
// object's transform state, say): it reads null from the moment the object that carries the
// interface is gone, as Weak does. A pointer to an interface whose object is no runtime::Object
// could never tell when it goes, so it is held as null.
template <class I>
class WeakAs {
public:
    WeakAs() noexcept = default;
    WeakAs(std::nullptr_t) noexcept {}
    // An object known to carry both: no lookup.
    template <class T>
        requires(std::is_convertible_v<T*, I*> && std::is_base_of_v<Object, T>)
    WeakAs(T* p) : object_(static_cast<Object*>(p)), view_(p) {}
    // An interface pointer of unknown origin, such as one taken from a value given by name.
    [[nodiscard]] static WeakAs of(I* p) {
        WeakAs w;
        if (auto* object = dynamic_cast<Object*>(p)) {
            w.object_ = object;
            w.view_ = p;
        }
        return w;
    }
    WeakAs& operator=(std::nullptr_t) noexcept {
        object_ = nullptr;
        view_ = nullptr;
        return *this;
    }

    // The interface, or null once its object is gone.
    [[nodiscard]] I* get() const noexcept { return object_.get() ? view_ : nullptr; }
    // The object that carries the interface, or null once it is gone.
    [[nodiscard]] Object* object() const noexcept { return object_.get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    I* operator->() const {
        I* p = get();
        if (!p) [[unlikely]] throwNullReference();
        return p;
    }
    bool operator==(const I* p) const noexcept { return get() == p; }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

private:
    Weak<Object> object_;
    I* view_ = nullptr;
};

}  // namespace runtime

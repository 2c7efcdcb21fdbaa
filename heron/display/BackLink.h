// A link back to an object that holds this one: a display object's parent and stage, a mask's
// target, a recording's owner, a tile's container. Such links are the layer's own bookkeeping, but
// a caller by name may write any object into them; so a link reads null from the moment its object
// is gone instead of pointing into freed memory. Otherwise it reads, compares and converts like the
// plain pointer it stands for.
#pragma once

#include <cstddef>

#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace heron::display {

template <class T>
class BackLink : public runtime::Weak<T> {
public:
    using runtime::Weak<T>::Weak;
    BackLink() noexcept = default;
    BackLink(const BackLink&) noexcept = default;
    BackLink& operator=(const BackLink&) noexcept = default;
    BackLink& operator=(T* p) {
        runtime::Weak<T>::operator=(p);
        return *this;
    }
    template <class U>
    BackLink& operator=(const runtime::Ref<U>& r) {
        T* p = r.get();  // converts only upward: a downcast here would go unchecked
        return *this = p;
    }
    BackLink& operator=(std::nullptr_t) noexcept {
        runtime::Weak<T>::reset();
        return *this;
    }

    // The object, or null once it is gone.
    operator T*() const noexcept { return this->get(); }

    // Compared by the object they name, as the pointers would be (these hide the weak reference's
    // own, which would tie with the conversion above).
    template <class U>
    bool operator==(U* p) const noexcept {
        return this->get() == p;
    }
    template <class U>
    bool operator==(const BackLink<U>& o) const noexcept {
        return this->get() == o.get();
    }
    template <class U>
    bool operator==(const runtime::Ref<U>& o) const noexcept {
        return this->get() == o.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return this->get() == nullptr; }
};

}  // namespace heron::display

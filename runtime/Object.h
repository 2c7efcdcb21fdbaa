// Base of every reference type in the system. The count is intrusive and non-atomic: one thread
// runs the system, and worker threads only ever receive copies or ownership of plain data.
// A new object starts with one reference owned by its creator; make<T>() adopts it, which is why
// Ref<T>(this) is safe inside a constructor (and inside the destructor).
#pragma once

#include <cstdint>

namespace runtime {

class ClassInfo;

class Object {
public:
    Object() = default;
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    void retain() const noexcept { ++__refCount; }
    void release() const noexcept {
        if (--__refCount == 0) {
            // A Ref(this) taken while the destructor runs (a teardown that passes the object
            // on) must not bring the count back to zero and free it a second time.
            __refCount = 1;
            delete this;
        }
    }
    [[nodiscard]] int32_t refCount() const noexcept { return __refCount; }

    // The registered class of this object, or null when its class is not reached by name.
    [[nodiscard]] virtual const ClassInfo* getClass() const { return nullptr; }

private:
    mutable int32_t __refCount = 1;
};

}  // namespace runtime

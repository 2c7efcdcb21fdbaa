// Base of every reference type in the system. The count is intrusive and non-atomic: one thread
// runs the system, and worker threads only ever receive copies or ownership of plain data.
// A new object starts with one reference owned by its creator; make<T>() adopts it, which is why
// Ref<T>(this) is safe inside a constructor (and inside the destructor). A constructor that throws
// frees the object whatever holds it, so one hands itself to a holder that outlives it only after
// everything that can fail, or the holder keeps it weakly.
#pragma once

#include <cstdint>

namespace runtime {

class ClassInfo;
class LinkSink;
enum class LinkWay : uint8_t;
class Object;
struct LinkBook_;

// Drops what runtime/Links.cpp keeps aside for an object that is going (its holders and what walks
// up to it, as recorded).
void forgetLinks_(const Object* object) noexcept;

// Which of the runtime value's reference kinds an object makes (runtime/Value.h).
enum class ValueKind_ : uint8_t { Object, Array, Anonymous, Function, Enum };

class Object {
public:
    Object() = default;
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        if (linkMarks_ != 0) forgetLinks_(this);
        clearWeak_();
    }

    void retain() const noexcept { ++refCount_; }
    void release() const noexcept {
        if (--refCount_ == 0) {
            // A Ref(this) taken while the destructor runs (a teardown that passes the object
            // on) must not bring the count back to zero and free it a second time.
            refCount_ = 1;
            // Weak references read null from here on, while the destructors run as well.
            clearWeak_();
            delete this;
        }
    }
    [[nodiscard]] int32_t refCount() const noexcept { return refCount_; }
    // Nothing but the one reference its holder has reaches the object, weakly or strongly: a
    // holder that keeps spent objects for reuse may hand this one out again unnoticed.
    [[nodiscard]] bool heldOnlyOnce() const noexcept { return refCount_ == 1 && (!weak_ || weak_->links == 1); }

    // The registered class of this object, or null when its class is not reached by name.
    [[nodiscard]] virtual const ClassInfo* getClass() const { return nullptr; }

    // A plain object, unless its class is one of the value's own and says which: a value is made of
    // an object on every call by name and every event's path, without a cast.
    [[nodiscard]] virtual ValueKind_ valueKind_() const noexcept { return ValueKind_::Object; }

    // Hands `links` every object of that way that a walk over the object graph follows from this
    // one (runtime/Links.h). A class with links overrides it once and calls its base's first.
    virtual void followedLinks_(LinkWay, LinkSink&) const {}

    // What the weak references to one object share: the object while it lives, and how many
    // weak references and objects still hold the block.
    struct WeakControl_ {
        const Object* object = nullptr;
        int32_t links = 0;
    };
    // The object's control block, made on first use; see runtime/Weak.h.
    [[nodiscard]] WeakControl_* weakControl_() const {
        if (!weak_) weak_ = new WeakControl_{this, 1};
        return weak_;
    }

private:
    friend struct LinkBook_;

    void clearWeak_() const noexcept {
        if (!weak_) return;
        weak_->object = nullptr;
        if (--weak_->links == 0) delete weak_;
        weak_ = nullptr;
    }

    mutable int32_t refCount_ = 1;
    // Kept by runtime/Links.cpp beside the count, where the object had room to spare: at least one
    // more than the height of everything the object's walks go down into or that walks up to it,
    // and what is recorded about the object aside.
    mutable uint16_t linkHeight_ = 0;
    mutable uint8_t linkMarks_ = 0;
    mutable WeakControl_* weak_ = nullptr;
};

}  // namespace runtime

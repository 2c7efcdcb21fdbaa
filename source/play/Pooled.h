// One use of an object borrowed from a physics pool (a vector, a ray result): the holder gives it
// back with `dispose` exactly once, when it goes out of scope or earlier through `release`, and
// can no longer reach it afterwards. Every path out of a block that borrowed one returns it.
//
//   play::Pooled<kite::geom::RayResult> hit(space->rayCast(ray, false, filter));
//   if (hit && hit->get_distance() > 100) ...
#pragma once

#include <utility>

#include "runtime/Ref.h"

namespace play {

template <class T>
class Pooled {
public:
    Pooled() = default;
    explicit Pooled(runtime::Ref<T> borrowed) : borrowed_(std::move(borrowed)) {}
    // A moved-from holder is empty (a moved Ref is null), so only the new holder gives it back.
    Pooled(Pooled&& other) noexcept = default;
    Pooled& operator=(Pooled&& other) noexcept {
        if (this != &other) {
            release();
            borrowed_ = std::move(other.borrowed_);
        }
        return *this;
    }
    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;
    ~Pooled() { release(); }

    // Gives the object back now; later calls do nothing.
    void release() {
        if (!borrowed_) return;
        runtime::Ref<T> back = std::move(borrowed_);
        back->dispose();
    }

    [[nodiscard]] T* get() const { return borrowed_.get(); }
    T* operator->() const { return borrowed_.get(); }
    explicit operator bool() const { return static_cast<bool>(borrowed_); }

private:
    runtime::Ref<T> borrowed_;
};

}  // namespace play

// A callable value with the identity the system compares listeners by: two functions are equal
// when they wrap the same static function, the same method of the same object (even if bound
// twice), or are copies of the same closure. Calling an empty one throws "Null Function Pointer".
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace runtime {

[[noreturn]] void throwNullFunction();
[[noreturn]] void throwCallTooDeep();

// How deep calls through function values are nested on this thread, for as long as one lives: one
// past limits::MaxCallDepth is the runtime's error instead of the call.
class CallDepth {
public:
    CallDepth() {
        if (++depth_ > limits::MaxCallDepth) {
            --depth_;
            throwCallTooDeep();
        }
    }
    ~CallDepth() { --depth_; }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;

    [[nodiscard]] static int32_t current() noexcept { return depth_; }

private:
    static inline thread_local int32_t depth_ = 0;
};
// Identity for a new closure; copies of a closure keep the identity they were made with.
[[nodiscard]] uint64_t nextClosureId() noexcept;

template <class Sig>
class Function;

template <class R, class... A>
class Function<R(A...)> {
public:
    enum class Kind : uint8_t { Empty, Static, Method, Closure };

    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}

    Function(R (*fn)(A...)) {
        if (!fn) return;
        call_ = fn;
        kind_ = Kind::Static;
        target_ = reinterpret_cast<const void*>(fn);
    }

    // A conjunction, so that copying a Function never asks whether it is invocable: that needs the
    // result type complete, and Value's own header copies functions that return a Value.
    template <class F, class = std::enable_if_t<std::conjunction_v<std::negation<std::is_same<std::decay_t<F>, Function>>,
                                                                   std::negation<std::is_pointer<std::decay_t<F>>>,
                                                                   std::negation<std::is_function<std::remove_reference_t<F>>>,
                                                                   std::is_invocable_r<R, F&, A...>>>>
    Function(F&& closure) : call_(std::forward<F>(closure)), kind_(Kind::Closure), closureId_(nextClosureId()) {}

    Function(const Function& o)
        : call_(o.call_), kind_(o.kind_), target_(o.target_), method_(o.method_), closureId_(o.closureId_), guard_(o.guard_) {
        if (guard_) ++guard_->links;
    }
    Function(Function&& o) noexcept
        : call_(std::move(o.call_)),
          kind_(o.kind_),
          target_(o.target_),
          method_(o.method_),
          closureId_(o.closureId_),
          guard_(std::exchange(o.guard_, nullptr)) {}
    Function& operator=(const Function& o) {
        if (this != &o) Function(o).swap(*this);
        return *this;
    }
    Function& operator=(Function&& o) noexcept {
        Function(std::move(o)).swap(*this);
        return *this;
    }
    ~Function() { unguard(); }

    // A method bound to an object the function does not own (a listener never keeps its owner
    // alive). An object of the runtime is held weakly: a call once it is gone does nothing and
    // returns a default value, so a dispatcher that still calls, to the end of its pass, a listener
    // taken off meanwhile never reaches freed memory.
    template <class C, class M>
    [[nodiscard]] static Function bind(C* object, M method) {
        Function f = boundTo(object, method);
        f.call_ = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
        if constexpr (std::is_base_of_v<Object, C>) f.guardBy(object);
        return f;
    }
    // A method bound to an object that the function keeps alive.
    template <class C, class M>
    [[nodiscard]] static Function bind(const Ref<C>& object, M method) {
        Function f = boundTo(object.get(), method);
        f.call_ = [object, method](A... args) -> R { return (object.get()->*method)(std::forward<A>(args)...); };
        return f;
    }
    // A closure that reaches an object of the runtime without keeping it alive, as a bound method
    // does: `call(object, args...)` runs while the object lives, and does nothing once it is gone.
    // Its identity is its own, as any closure's.
    template <class C, class F>
    [[nodiscard]] static Function reaching(C* object, F call) {
        static_assert(std::is_base_of_v<Object, C>, "only an object of the runtime can be reached weakly");
        Function f([object, call = std::move(call)](A... args) -> R { return call(*object, std::forward<A>(args)...); });
        f.guardBy(object);
        return f;
    }

    // A method reached through the class registry: equal to another exactly when both name the
    // same object and the same method key (e.g. the registry's method record).
    template <class F>
    [[nodiscard]] static Function keyedMethod(const void* object, const void* methodKey, F&& call) {
        Function f;
        f.call_ = std::forward<F>(call);
        f.kind_ = Kind::Method;
        f.target_ = object;
        std::memcpy(f.method_.data(), &methodKey, sizeof methodKey);
        return f;
    }

    // A function that runs `call` in place of `other`, a function of another signature that it
    // stands for, and compares as `other` does: a function value seen through a typed signature
    // (or the reverse) stays the same listener however many times it is converted.
    template <class S, class F>
    [[nodiscard]] static Function sameAs(const Function<S>& other, F&& call) {
        Function f;
        if (other.isNull()) return f;
        f.call_ = std::forward<F>(call);
        f.kind_ = static_cast<Kind>(other.kind_);
        f.target_ = other.target_;
        f.method_ = other.method_;
        f.closureId_ = other.closureId_;
        return f;
    }

    R operator()(A... args) const {
        if (kind_ == Kind::Empty) throwNullFunction();
        CallDepth nested;
        if (!guard_) return call_(std::forward<A>(args)...);
        const Object* object = guard_->object;
        if (!object) return R();
        // Held for the call: a method that lets go of its object's last reference ends on a live object.
        const Ref<const Object> held(object);
        return call_(std::forward<A>(args)...);
    }

    // The callable object when this function wraps one of type F, else null.
    template <class F>
    [[nodiscard]] const F* target() const noexcept {
        return kind_ == Kind::Empty ? nullptr : call_.template target<F>();
    }

    [[nodiscard]] bool isNull() const noexcept { return kind_ == Kind::Empty; }
    explicit operator bool() const noexcept { return kind_ != Kind::Empty; }
    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    // The bound object of a method, the function of a static; null for closures.
    [[nodiscard]] const void* target() const noexcept { return target_; }

    bool operator==(const Function& o) const noexcept {
        if (kind_ != o.kind_) return false;
        switch (kind_) {
            case Kind::Empty: return true;
            case Kind::Static: return target_ == o.target_;
            case Kind::Method: return target_ == o.target_ && method_ == o.method_;
            case Kind::Closure: return closureId_ == o.closureId_;
        }
        return false;
    }
    bool operator==(std::nullptr_t) const noexcept { return kind_ == Kind::Empty; }

private:
    template <class>
    friend class Function;

    void swap(Function& o) noexcept {
        std::swap(call_, o.call_);
        std::swap(kind_, o.kind_);
        std::swap(target_, o.target_);
        std::swap(method_, o.method_);
        std::swap(closureId_, o.closureId_);
        std::swap(guard_, o.guard_);
    }
    // The object a call reaches, held weakly by the function itself so that copying it, as every
    // dispatcher does, costs no more than a closure without it.
    void guardBy(const Object* object) {
        if (!object) return;
        guard_ = object->weakControl_();
        ++guard_->links;
    }
    void unguard() noexcept {
        if (guard_ && --guard_->links == 0) delete guard_;
        guard_ = nullptr;
    }

    // A method's identity (its object and member), which equality reads; the caller sets the call.
    template <class C, class M>
    [[nodiscard]] static Function boundTo(C* object, M method) {
        Function f;
        f.kind_ = Kind::Method;
        f.target_ = object;
        static_assert(sizeof(M) <= sizeof(f.method_), "method pointer too large");
        std::memcpy(f.method_.data(), &method, sizeof(M));
        return f;
    }

    std::function<R(A...)> call_;
    Kind kind_ = Kind::Empty;
    const void* target_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    uint64_t closureId_ = 0;
    Object::WeakControl_* guard_ = nullptr;
};

}  // namespace runtime

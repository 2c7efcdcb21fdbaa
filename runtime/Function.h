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
#include "runtime/Ref.h"

namespace runtime {

[[noreturn]] void throwNullFunction();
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
        __call = fn;
        __kind = Kind::Static;
        __target = reinterpret_cast<const void*>(fn);
    }

    // A conjunction, so that copying a Function never asks whether it is invocable: that needs the
    // result type complete, and Value's own header copies functions that return a Value.
    template <class F, class = std::enable_if_t<std::conjunction_v<std::negation<std::is_same<std::decay_t<F>, Function>>,
                                                                   std::negation<std::is_pointer<std::decay_t<F>>>,
                                                                   std::negation<std::is_function<std::remove_reference_t<F>>>,
                                                                   std::is_invocable_r<R, F&, A...>>>>
    Function(F&& closure) : __call(std::forward<F>(closure)), __kind(Kind::Closure), __closureId(nextClosureId()) {}

    // A method bound to an object the function does not own (a listener never keeps its owner alive).
    template <class C, class M>
    [[nodiscard]] static Function bind(C* object, M method) {
        Function f;
        f.__call = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
        f.__kind = Kind::Method;
        f.__target = object;
        static_assert(sizeof(M) <= sizeof(f.__method), "method pointer too large");
        std::memcpy(f.__method.data(), &method, sizeof(M));
        return f;
    }
    // A method bound to an object that the function keeps alive.
    template <class C, class M>
    [[nodiscard]] static Function bind(const Ref<C>& object, M method) {
        Function f = bind(object.get(), method);
        f.__call = [object, method](A... args) -> R { return (object.get()->*method)(std::forward<A>(args)...); };
        return f;
    }

    // A method reached through the class registry: equal to another exactly when both name the
    // same object and the same method key (e.g. the registry's method record).
    template <class F>
    [[nodiscard]] static Function keyedMethod(const void* object, const void* methodKey, F&& call) {
        Function f;
        f.__call = std::forward<F>(call);
        f.__kind = Kind::Method;
        f.__target = object;
        std::memcpy(f.__method.data(), &methodKey, sizeof methodKey);
        return f;
    }

    // A function that runs `call` in place of `other`, a function of another signature that it
    // stands for, and compares as `other` does: a function value seen through a typed signature
    // (or the reverse) stays the same listener however many times it is converted.
    template <class S, class F>
    [[nodiscard]] static Function sameAs(const Function<S>& other, F&& call) {
        Function f;
        if (other.isNull()) return f;
        f.__call = std::forward<F>(call);
        f.__kind = static_cast<Kind>(other.__kind);
        f.__target = other.__target;
        f.__method = other.__method;
        f.__closureId = other.__closureId;
        return f;
    }

    R operator()(A... args) const {
        if (__kind == Kind::Empty) throwNullFunction();
        return __call(std::forward<A>(args)...);
    }

    // The callable object when this function wraps one of type F, else null.
    template <class F>
    [[nodiscard]] const F* target() const noexcept {
        return __kind == Kind::Empty ? nullptr : __call.template target<F>();
    }

    [[nodiscard]] bool isNull() const noexcept { return __kind == Kind::Empty; }
    explicit operator bool() const noexcept { return __kind != Kind::Empty; }
    [[nodiscard]] Kind kind() const noexcept { return __kind; }
    // The bound object of a method, the function of a static; null for closures.
    [[nodiscard]] const void* target() const noexcept { return __target; }

    bool operator==(const Function& o) const noexcept {
        if (__kind != o.__kind) return false;
        switch (__kind) {
            case Kind::Empty: return true;
            case Kind::Static: return __target == o.__target;
            case Kind::Method: return __target == o.__target && __method == o.__method;
            case Kind::Closure: return __closureId == o.__closureId;
        }
        return false;
    }
    bool operator==(std::nullptr_t) const noexcept { return __kind == Kind::Empty; }

private:
    template <class>
    friend class Function;

    std::function<R(A...)> __call;
    Kind __kind = Kind::Empty;
    const void* __target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> __method{};
    uint64_t __closureId = 0;
};

}  // namespace runtime

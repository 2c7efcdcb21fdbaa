// The owner hooks of the engine's records (a vector's _validate, a list's adder...): two words, an
// object and a plain function that receives it. A record that carries three hooks stays small, so
// a terrain of tens of thousands of vertices does not pay for general closures.
//
// Bind a member function with of<&Class::method>(object), a plain function by assignment, or any
// callable that outlives the hook by assigning the callable object itself (its address is kept).
#pragma once

#include <type_traits>
#include <utility>

#include "runtime/Function.h"

namespace kite_impl::util {

template <class Sig>
struct KI_Hook;

template <class R, class... A>
struct KI_Hook<R(A...)> {
    void* obj = nullptr;
    R (*fn)(void*, A...) = nullptr;

    KI_Hook() noexcept = default;
    KI_Hook(std::nullptr_t) noexcept {}

    KI_Hook(R (*plain)(A...)) noexcept {
        if (!plain) return;
        obj = reinterpret_cast<void*>(plain);
        fn = [](void* o, A... args) -> R { return reinterpret_cast<R (*)(A...)>(o)(std::forward<A>(args)...); };
    }

    // A closure without captures, as a plain function.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, KI_Hook> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                !std::is_lvalue_reference_v<F> &&
                                                std::is_convertible_v<F, R (*)(A...)>>,
              class = void>
    KI_Hook(F&& closure) noexcept : KI_Hook(static_cast<R (*)(A...)>(closure)) {}

    // A callable kept by address: it must live as long as the hook may be called.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, KI_Hook> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    KI_Hook(F& callable) noexcept  // NOLINT: implicit on purpose, as a hook assignment
        : obj(const_cast<void*>(static_cast<const void*>(&callable))),
          fn([](void* o, A... args) -> R { return (*static_cast<F*>(o))(std::forward<A>(args)...); }) {}
    // A temporary closure would dangle.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, KI_Hook> &&
                                                !std::is_pointer_v<std::decay_t<F>> &&
                                                !std::is_lvalue_reference_v<F> &&
                                                !std::is_convertible_v<F, R (*)(A...)> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    KI_Hook(F&& callable) = delete;

    template <auto Method, class C>
    [[nodiscard]] static KI_Hook of(C* object) noexcept {
        KI_Hook h;
        h.obj = object;
        h.fn = [](void* o, A... args) -> R { return (static_cast<C*>(o)->*Method)(std::forward<A>(args)...); };
        return h;
    }

    R operator()(A... args) const {
        if (!fn) runtime::throwNullFunction();
        return fn(obj, std::forward<A>(args)...);
    }

    explicit operator bool() const noexcept { return fn != nullptr; }
    bool operator==(std::nullptr_t) const noexcept { return fn == nullptr; }
    bool operator==(const KI_Hook& o) const noexcept { return obj == o.obj && fn == o.fn; }
};

}  // namespace kite_impl::util

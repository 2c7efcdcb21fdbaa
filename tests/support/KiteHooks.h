// Engine hooks are two words (object + function) and never own a closure; a test that wants to
// hook a closure keeps it here for the test's lifetime: `r._validate = hooks([&] { ... });`.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "kite_impl/util/KI_Hook.h"

namespace kitetest {

class Hooks {
public:
    template <class F>
    struct Bound {
        F* f;
        template <class R, class... A>
        operator kite_impl::util::KI_Hook<R(A...)>() const {  // NOLINT: converts on assignment
            return kite_impl::util::KI_Hook<R(A...)>(*f);
        }
    };

    template <class F>
    Bound<F> operator()(F f) {
        auto p = std::make_shared<F>(std::move(f));
        kept_.push_back(p);
        return Bound<F>{p.get()};
    }

private:
    std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace kitetest

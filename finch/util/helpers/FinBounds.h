// A lower and an upper bound that an emitter draws values between; either order is accepted.
// Generic over the value (floats, colours, points); made by name it holds dynamic values.
#pragma once

#include <optional>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::util::helpers {

template <class T>
class FinBounds : public runtime::Object {
public:
    // Without a maximum, both bounds are the minimum.
    explicit FinBounds(T min, std::optional<T> max = std::nullopt) : min(min), max(max ? *max : min) {}

    // As the constructor; `active` stays as it is.
    FinBounds& set(T newMin, std::optional<T> newMax = std::nullopt) {
        min = newMin;
        max = newMax ? *newMax : newMin;
        return *this;
    }

    [[nodiscard]] static const runtime::ClassInfo& classInfo();
    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return &classInfo(); }

    T min;
    T max;
    bool active = true;
};

template <class T>
const runtime::ClassInfo& FinBounds<T>::classInfo() {
    using B = FinBounds<T>;
    static const runtime::ClassInfo& info = runtime::describeClass<B>("finch.util.helpers.FinBounds", nullptr, [](runtime::ClassBuilder<B>& c) {
        c.field("min", &B::min).field("max", &B::max).field("active", &B::active);
        c.method("set", 2, [](B& b, runtime::Args a) {
            b.set(runtime::arg<T>(a, 0), runtime::arg<std::optional<T>>(a, 1));
            return runtime::Value(&b);
        });
        c.constructor([](runtime::Args a) { return runtime::make<B>(runtime::arg<T>(a, 0), runtime::arg<std::optional<T>>(a, 1)); });
    });
    return info;
}

}  // namespace finch::util::helpers

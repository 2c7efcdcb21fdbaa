// A start value and an end value: what a particle keeps per property for its current life.
// Generic over the value (floats, colours, points); made by name it holds dynamic values. A range
// of points refers to points that its creator supplied and releases.
#pragma once

#include <optional>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::util::helpers {

template <class T>
class FinRange : public runtime::Object {
public:
    // Without an end, the range ends where it starts.
    explicit FinRange(T start, std::optional<T> end = std::nullopt) : start(start), end(end ? *end : start) {}

    [[nodiscard]] static const runtime::ClassInfo& classInfo();
    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return &classInfo(); }

    T start;
    T end;
    bool active = true;
};

template <class T>
const runtime::ClassInfo& FinRange<T>::classInfo() {
    using R = FinRange<T>;
    static const runtime::ClassInfo& info = runtime::describeClass<R>("finch.util.helpers.FinRange", nullptr, [](runtime::ClassBuilder<R>& c) {
        c.field("start", &R::start).field("end", &R::end).field("active", &R::active);
        c.constructor([](runtime::Args a) { return runtime::make<R>(runtime::arg<T>(a, 0), runtime::arg<std::optional<T>>(a, 1)); });
    });
    return info;
}

}  // namespace finch::util::helpers

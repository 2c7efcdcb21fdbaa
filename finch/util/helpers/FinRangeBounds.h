// Bounds for a start value and bounds for an end value: an emitter's setting for a property that
// changes over a particle's life. The constructor and `set` fill absent arguments differently in
// one case: with the end minimum given and no end maximum, the constructor copies the start
// maximum into the end maximum, while `set` copies the end minimum.
#pragma once

#include <optional>

#include "finch/util/helpers/FinBounds.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::util::helpers {

template <class T>
class FinRangeBounds : public runtime::Object {
public:
    explicit FinRangeBounds(T startMin, std::optional<T> startMax = std::nullopt, std::optional<T> endMin = std::nullopt,
                            std::optional<T> endMax = std::nullopt)
        : start(runtime::make<FinBounds<T>>(startMin, startMax ? *startMax : startMin)),
          end(runtime::make<FinBounds<T>>(endMin ? *endMin : startMin, endMax ? *endMax : start->max)) {}

    // `active` stays as it is.
    FinRangeBounds& set(T startMin, std::optional<T> startMax = std::nullopt, std::optional<T> endMin = std::nullopt,
                        std::optional<T> endMax = std::nullopt) {
        start->min = startMin;
        start->max = startMax ? *startMax : start->min;
        end->min = endMin ? *endMin : start->min;
        end->max = endMax ? *endMax : (endMin ? end->min : start->max);
        return *this;
    }

    [[nodiscard]] static const runtime::ClassInfo& classInfo();
    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return &classInfo(); }

    runtime::Ref<FinBounds<T>> start;
    runtime::Ref<FinBounds<T>> end;
    bool active = true;
};

template <class T>
const runtime::ClassInfo& FinRangeBounds<T>::classInfo() {
    using R = FinRangeBounds<T>;
    static const runtime::ClassInfo& info =
        runtime::describeClass<R>("finch.util.helpers.FinRangeBounds", nullptr, [](runtime::ClassBuilder<R>& c) {
            c.field("start", &R::start).field("end", &R::end).field("active", &R::active);
            c.method("set", 4, [](R& r, runtime::Args a) {
                r.set(runtime::arg<T>(a, 0), runtime::arg<std::optional<T>>(a, 1), runtime::arg<std::optional<T>>(a, 2),
                      runtime::arg<std::optional<T>>(a, 3));
                return runtime::Value(&r);
            });
            c.constructor([](runtime::Args a) {
                return runtime::make<R>(runtime::arg<T>(a, 0), runtime::arg<std::optional<T>>(a, 1), runtime::arg<std::optional<T>>(a, 2),
                                        runtime::arg<std::optional<T>>(a, 3));
            });
        });
    return info;
}

}  // namespace finch::util::helpers

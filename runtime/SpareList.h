// Ended objects kept to be taken again in place of new ones, up to a limit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "runtime/Ref.h"

namespace runtime {

template <class T>
class SpareList {
public:
    explicit SpareList(size_t limit) : limit_(limit) { kept_.reserve(limit); }

    // Kept once however often it ends. When the list is full it takes the place of one still held
    // elsewhere, which will not come back soon; otherwise it is let go.
    void keep(Ref<T> object) {
        if (!object || std::find(kept_.begin(), kept_.end(), object) != kept_.end()) return;
        if (kept_.size() < limit_) {
            kept_.push_back(std::move(object));
            return;
        }
        const auto held = std::find_if(kept_.begin(), kept_.end(), [](const Ref<T>& o) { return o->refCount() > 1; });
        if (held != kept_.end()) *held = std::move(object);
    }

    // The last kept object that `ready` accepts, taken out of the list; null when there is none.
    template <class Ready>
    [[nodiscard]] Ref<T> take(Ready ready) {
        for (size_t i = kept_.size(); i-- > 0;) {
            if (!ready(*kept_[i])) continue;
            Ref<T> object = std::move(kept_[i]);
            kept_[i] = std::move(kept_.back());
            kept_.pop_back();
            return object;
        }
        return nullptr;
    }

private:
    size_t limit_;
    std::vector<Ref<T>> kept_;
};

}  // namespace runtime

// A free list of destroyed objects of one class, for the framework's small objects made every
// frame (points, rectangles, the label-value pairs of debug texts). `get` hands out the most
// recently returned object, or a new one from `_constructor`; `put` destroys an object and keeps
// it unless it is already available, `putUnsafe` keeps it without that search (its users guard
// against double returns with a flag of their own).
//
// Entries past `_count` are stale: they still refer to objects that were handed out, and the next
// return overwrites them. So `_pool` only grows, and the pool holds every object it ever kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "finch/util/IFinDestroyable.h"
#include "finch/util/IFinPool.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace finch::util {

template <class T>
class FinPool : public runtime::Object, public IFinPool {
public:
    using Constructor = runtime::Function<runtime::Ref<T>()>;

    explicit FinPool(Constructor constructor) : _constructor(std::move(constructor)) {}

    runtime::Ref<T> get() {
        keepCountInList();
        if (_count == 0) return _constructor();
        --_count;
        return _pool[static_cast<size_t>(_count)];
    }
    void put(const runtime::Ref<T>& obj) {
        if (!obj) return;
        keepCountInList();
        for (size_t i = 0; i < _pool.size(); ++i) {
            if (_pool[i] == obj) {
                if (i < static_cast<size_t>(_count)) return;
                break;
            }
        }
        putHelper(obj);
    }
    void putUnsafe(const runtime::Ref<T>& obj) {
        if (obj) putHelper(obj);
    }
    void putHelper(const runtime::Ref<T>& obj) {
        static_cast<IFinDestroyable&>(*obj).destroy();
        keepCountInList();
        const auto slot = static_cast<size_t>(_count);
        if (slot == _pool.size()) _pool.push_back(obj);
        else _pool[slot] = obj;
        ++_count;
    }

    [[nodiscard]] static const runtime::ClassInfo& classInfo();
    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return &classInfo(); }

    std::vector<runtime::Ref<T>> _pool;
    Constructor _constructor;
    int32_t _count = 0;

private:
    // A count or a list written by name may disagree: the count never reaches past the list.
    void keepCountInList() {
        _count = std::clamp<int32_t>(_count, 0, static_cast<int32_t>(std::min<size_t>(_pool.size(), INT32_MAX)));
    }
};

// One record per pooled class, all named "finch.util.FinPool".
template <class T>
const runtime::ClassInfo& FinPool<T>::classInfo() {
    using P = FinPool<T>;
    static const runtime::ClassInfo& info = runtime::describeClass<P>("finch.util.FinPool", nullptr, [](runtime::ClassBuilder<P>& c) {
        c.field("_pool", &P::_pool).field("_constructor", &P::_constructor).field("_count", &P::_count);
        c.method("get", &P::get)
            .method("put", &P::put, runtime::mayBeNull<0>)
            .method("putUnsafe", &P::putUnsafe, runtime::mayBeNull<0>);
        c.method("putHelper", 1, [](P& p, runtime::Args a) {
            if (auto obj = runtime::argOr<runtime::Ref<T>>(a, 0, nullptr)) p.putHelper(obj);
            return runtime::Value();
        });
        c.constructor([](runtime::Args a) { return runtime::make<P>(runtime::arg<Constructor>(a, 0)); });
    });
    return info;
}

}  // namespace finch::util

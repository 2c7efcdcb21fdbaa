// Pooled iterator over a public typed list. It reads the list by position and re-reads the length
// at every hasNext, so elements appended during the loop are visited. When hasNext answers false
// the iterator goes back to its class's pool by itself and must not be used again.
#pragma once

#include <cstdint>

#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/KI_TList.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::util {

template <class Traits>
class TIterator : public runtime::Object {
public:
    KITE_RECYCLED_MEMORY
    using PubList = typename Traits::PubList;
    using Pub = typename Traits::Pub;

    runtime::Ref<PubList> ki_inner;
    int32_t ki_i = 0;
    bool ki_critical = false;
    // The pool's links: each link that is not null holds a reference to the iterator it names, so
    // the pool keeps its iterators alive.
    TIterator* ki_next = nullptr;
    static inline TIterator* ki_pool = nullptr;

    TIterator() = default;
    TIterator(const TIterator&) = delete;
    TIterator& operator=(const TIterator&) = delete;
    ~TIterator() override {
        if (ki_next) ki_next->release();
    }

    // The class this kind of iterator is reached by name as, once registerIteratorClass named it
    // (kite/util/TIteratorClass.h); the kinds nothing names have none.
    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return classInfo_; }
    static inline const runtime::ClassInfo* classInfo_ = nullptr;

    [[nodiscard]] static runtime::Ref<TIterator> get(PubList* list) {
        runtime::Ref<TIterator> it;
        if (ki_pool) {
            it = runtime::Ref<TIterator>::adopt(ki_pool);
            ki_pool = ki_pool->ki_next;
            it->ki_next = nullptr;
        } else {
            kite_impl::util::KI_TList<Traits>::internal = true;
            it = runtime::make<TIterator>();
            kite_impl::util::KI_TList<Traits>::internal = false;
        }
        it->ki_i = 0;
        it->ki_inner = list;
        it->ki_critical = false;
        return it;
    }

    [[nodiscard]] bool hasNext() {
        if (!ki_inner) throw runtime::Exception("Iterator used after it finished");
        ki_inner->ki_vm();
        const int32_t length = ki_inner->ki_gl();
        ki_critical = true;
        if (ki_i < length) return true;
        TIterator* old = ki_next;
        ki_next = ki_pool;  // the pool's reference to its first iterator moves into this link
        ki_pool = this;
        retain();
        if (old) old->release();
        ki_inner = nullptr;
        return false;
    }

    [[nodiscard]] runtime::Ref<Pub> next() {
        if (!ki_inner) throw runtime::Exception("Iterator used after it finished");
        ki_critical = false;
        const int32_t at = ki_i;
        ++ki_i;
        return ki_inner->at(at);
    }
};

}  // namespace kite::util

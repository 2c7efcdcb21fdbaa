// Registers one kind of pooled list iterator by name, for the .cpp of its list: its fields,
// hasNext and next, and the statics get and ki_pool. The pool's links are read by name and never
// written: a link moved by name would hand out an iterator still in use, to two loops at once.
#pragma once

#include "kite/util/TIterator.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace kite::util {

template <class Traits>
const runtime::ClassInfo& registerIteratorClass(const char* dottedName) {
    using I = TIterator<Traits>;
    using runtime::Args;
    using runtime::Value;
    const runtime::ClassInfo& info = runtime::describeClass<I>(dottedName, nullptr, [](runtime::ClassBuilder<I>& c) {
        c.field("ki_inner", &I::ki_inner).field("ki_i", &I::ki_i).field("ki_critical", &I::ki_critical);
        c.field("ki_next", [](I& i) { return Value(i.ki_next); });
        c.method("hasNext", &I::hasNext).method("next", &I::next);
        c.staticMethod("get", 1, [](Args a) {
            return Value(I::get(runtime::arg<runtime::Ref<typename Traits::PubList>>(a, 0).get()));
        });
        c.staticField("ki_pool", [] { return Value(I::ki_pool); });
    });
    I::classInfo_ = &info;
    runtime::ClassInfo::registerClass(info);
    return info;
}

}  // namespace kite::util

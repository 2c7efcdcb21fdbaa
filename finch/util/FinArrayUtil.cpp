#include "finch/util/FinArrayUtil.h"

#include <vector>

#include "runtime/ClassInfo.h"

namespace finch::util {

runtime::Array* FinArrayUtil::clearArray(runtime::Array* list, bool recursive) {
    if (!list) return nullptr;
    // The lists being emptied inside `list`, innermost last, each held while it is emptied: how
    // deep lists nest is the caller's choice, so the walk keeps its own list instead of recursing.
    std::vector<runtime::Value> inner;
    runtime::Array* at = list;
    while (true) {
        std::vector<runtime::Value>& items = at->edit();
        if (!items.empty()) {
            runtime::Value entry = std::move(items.back());
            items.pop_back();
            if (recursive && entry.isArray()) {
                inner.push_back(std::move(entry));
                at = inner.back().asArray();
            }
            continue;
        }
        if (inner.empty()) return list;
        inner.pop_back();
        at = inner.empty() ? list : inner.back().asArray();
    }
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinArrayUtil, "finch.util.FinArrayUtil", runtime::Object) {
    using runtime::Args;
    using runtime::Value;
    c.staticMethod("clearArray", 2, [](Args a) {
        Value list = runtime::arg<Value>(a, 0);
        finch::util::FinArrayUtil::clearArray(list.asArray(), runtime::argOr(a, 1, false));
        return list.isArray() ? list : Value();
    });
}

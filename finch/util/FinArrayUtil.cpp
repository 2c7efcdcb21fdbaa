#include "finch/util/FinArrayUtil.h"

#include "runtime/ClassInfo.h"

namespace finch::util {

runtime::Array* FinArrayUtil::clearArray(runtime::Array* list, bool recursive) {
    if (!list) return nullptr;
    while (!list->items.empty()) {
        runtime::Value entry = std::move(list->items.back());
        list->items.pop_back();
        if (recursive && entry.isArray()) clearArray(entry.asArray(), true);
    }
    return list;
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

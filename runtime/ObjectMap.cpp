#include "runtime/ObjectMap.h"

namespace runtime {

size_t ObjectMap::find(const Value& key) const {
    for (size_t i = 0; i < __entries.size(); ++i) {
        const Value& k = __entries[i].first;
        if (key.isObject() ? k.asObject() == key.asObject() : (!k.isObject() && k == key)) return i;
    }
    return kAbsent;
}

void ObjectMap::set(const Value& key, Value value) {
    const size_t at = find(key);
    if (at == kAbsent) __entries.emplace_back(key, std::move(value));
    else __entries[at].second = std::move(value);
}

Value ObjectMap::get(const Value& key) const {
    const size_t at = find(key);
    return at == kAbsent ? Value() : __entries[at].second;
}

bool ObjectMap::remove(const Value& key) {
    const size_t at = find(key);
    if (at == kAbsent) return false;
    __entries.erase(__entries.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

}  // namespace runtime

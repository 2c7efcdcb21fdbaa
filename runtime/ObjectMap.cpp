#include "runtime/ObjectMap.h"

#include <functional>
#include <string_view>

namespace runtime {

size_t ObjectMap::KeyHash::operator()(const Value& key) const noexcept {
    if (key.isObject()) return std::hash<const Object*>()(key.asObject().get());
    if (key.isString()) return std::hash<std::string_view>()(key.asString());
    // An int and a float of the same value are one key.
    if (key.isNumber()) return std::hash<double>()(key.toFloat() == 0 ? 0.0 : key.toFloat());
    return static_cast<size_t>(key.type());
}

bool ObjectMap::KeyEqual::operator()(const Value& a, const Value& b) const noexcept {
    if (a.isObject() || b.isObject()) return a.asObject() == b.asObject();
    return a == b;
}

void ObjectMap::set(const Value& key, Value value) {
    checkEditable();
    auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (inserted) entries_.emplace_back(key, std::move(value));
    else entries_[it->second].second = std::move(value);
}

Value ObjectMap::get(const Value& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? Value() : entries_[it->second].second;
}

bool ObjectMap::remove(const Value& key) {
    checkEditable();
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [k, slot] : index_) {
        if (slot > at) --slot;
    }
    return true;
}

}  // namespace runtime

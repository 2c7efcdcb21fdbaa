// The map kinds of the runtime keep their keys in insertion order, so that anything that walks a
// map (the save writer above all) walks it the same way on every run.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

template <class Key, class Hash = std::hash<Key>>
class OrderedMap {
public:
    void set(const Key& key, Value value) {
        auto [it, inserted] = __index.try_emplace(key, __entries.size());
        if (inserted) __entries.emplace_back(key, std::move(value));
        else __entries[it->second].second = std::move(value);
    }
    // Null when absent.
    [[nodiscard]] Value get(const Key& key) const {
        auto it = __index.find(key);
        return it == __index.end() ? Value() : __entries[it->second].second;
    }
    [[nodiscard]] bool exists(const Key& key) const { return __index.count(key) != 0; }
    bool remove(const Key& key) {
        auto it = __index.find(key);
        if (it == __index.end()) return false;
        const size_t at = it->second;
        __index.erase(it);
        __entries.erase(__entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, slot] : __index) {
            if (slot > at) --slot;
        }
        return true;
    }
    void clear() {
        __entries.clear();
        __index.clear();
    }
    [[nodiscard]] size_t size() const { return __entries.size(); }
    [[nodiscard]] const std::vector<std::pair<Key, Value>>& entries() const { return __entries; }

private:
    std::vector<std::pair<Key, Value>> __entries;
    std::unordered_map<Key, size_t, Hash> __index;
};

}  // namespace runtime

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

// `set`, `remove` and `clear` refuse a copy read by name (ReadOnlyCopyMark).
template <class Key, class Hash = std::hash<Key>>
class OrderedMap : public ReadOnlyCopyMark {
public:
    void set(const Key& key, Value value) {
        checkEditable();
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (inserted) entries_.emplace_back(key, std::move(value));
        else entries_[it->second].second = std::move(value);
    }
    // Null when absent.
    [[nodiscard]] Value get(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? Value() : entries_[it->second].second;
    }
    [[nodiscard]] bool exists(const Key& key) const { return index_.count(key) != 0; }
    bool remove(const Key& key) {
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
    void clear() {
        checkEditable();
        entries_.clear();
        index_.clear();
    }
    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] const std::vector<std::pair<Key, Value>>& entries() const { return entries_; }

private:
    std::vector<std::pair<Key, Value>> entries_;
    std::unordered_map<Key, size_t, Hash> index_;
};

}  // namespace runtime

// A map keyed by object identity, in insertion order. A key that is no reference (a number, a
// string) is matched by the runtime's equality instead.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

// `set` and `remove` refuse a copy read by name (ReadOnlyCopyMark).
class ObjectMap : public Object, public ReadOnlyCopyMark {
public:
    void set(const Value& key, Value value);
    // Null when absent.
    [[nodiscard]] Value get(const Value& key) const;
    [[nodiscard]] bool exists(const Value& key) const { return index_.count(key) != 0; }
    bool remove(const Value& key);
    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] const std::vector<std::pair<Value, Value>>& entries() const { return entries_; }

private:
    struct KeyHash {
        size_t operator()(const Value& key) const noexcept;
    };
    struct KeyEqual {
        bool operator()(const Value& a, const Value& b) const noexcept;
    };

    std::vector<std::pair<Value, Value>> entries_;
    std::unordered_map<Value, size_t, KeyHash, KeyEqual> index_;
};

}  // namespace runtime

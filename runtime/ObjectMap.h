// A map keyed by object identity, in insertion order. A key that is no reference (a number, a
// string) is matched by the runtime's equality instead.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class ObjectMap : public Object {
public:
    void set(const Value& key, Value value);
    // Null when absent.
    [[nodiscard]] Value get(const Value& key) const;
    [[nodiscard]] bool exists(const Value& key) const { return find(key) != kAbsent; }
    bool remove(const Value& key);
    [[nodiscard]] size_t size() const { return __entries.size(); }
    [[nodiscard]] const std::vector<std::pair<Value, Value>>& entries() const { return __entries; }

private:
    static constexpr size_t kAbsent = static_cast<size_t>(-1);
    [[nodiscard]] size_t find(const Value& key) const;

    std::vector<std::pair<Value, Value>> __entries;
};

}  // namespace runtime

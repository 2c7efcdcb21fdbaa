// The runtime's list: an ordered sequence of dynamic values, a kind of its own beside Array.
#pragma once

#include <vector>

#include "runtime/Value.h"

namespace runtime {

class List : public Object {
public:
    void add(Value value) { items.push_back(std::move(value)); }
    std::vector<Value> items;
};

}  // namespace runtime

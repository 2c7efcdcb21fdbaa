// Empties lists in place (the timer manager's list at a state switch). Entries are dropped, not
// destroyed; with `recursive`, lists inside the list are emptied too.
#pragma once

#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::util {

class FinArrayUtil : public runtime::Object {
    RUNTIME_CLASS(FinArrayUtil);
    FinArrayUtil() = delete;

    // The same list, now empty, or null for null.
    template <class T>
    static std::vector<T>* clearArray(std::vector<T>* list) {
        if (!list) return nullptr;
        while (!list->empty()) list->pop_back();
        return list;
    }
    // The runtime's arrays, where an entry may itself be a list.
    static runtime::Array* clearArray(runtime::Array* list, bool recursive = false);
};

}  // namespace finch::util

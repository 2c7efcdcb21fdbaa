// Calls native entries the way the program's table does: found by name, checked against the
// signature, called through the typed function pointer.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/NativeEntry.h"

namespace gfx_test {

template <runtime::native::Signature S, class... Args>
auto call(const char* name, Args&&... args) {
    const auto* entry = runtime::native::findEntry(name);
    if (!entry) throw std::logic_error(std::string("no entry ") + name);
    if (entry->signature != std::string(S.text, S.length())) throw std::logic_error(std::string("signature of ") + name);
    auto fn = reinterpret_cast<runtime::native::FunctionType<S>>(entry->function);
    return fn(std::forward<Args>(args)...);
}

inline double address(const void* p) { return static_cast<double>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace gfx_test

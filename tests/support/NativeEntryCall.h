// Reaches a registered native entry point by name, typed by its signature, as the entry-point
// table does; throws when the entry is missing or declares another signature.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/NativeEntry.h"

namespace testsupport {

template <runtime::native::Signature S>
runtime::native::FunctionType<S> nativeEntry(const char* name) {
    const auto* entry = runtime::native::findEntry(name);
    if (!entry) throw std::runtime_error(std::string("no native entry ") + name);
    if (entry->signature != std::string_view(S.text, S.length()))
        throw std::runtime_error(std::string(name) + " has signature " + entry->signature);
    return reinterpret_cast<runtime::native::FunctionType<S>>(entry->function);
}

}  // namespace testsupport

// Stands in for native entries during one test: every slot replaced through it gets back the
// function it held before the first replacement once `restore` runs (or the holder goes).
#pragma once

#include <map>
#include <string>

#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"

namespace testsupport {

class EntrySlots {
public:
    EntrySlots() = default;
    EntrySlots(const EntrySlots&) = delete;
    EntrySlots& operator=(const EntrySlots&) = delete;
    ~EntrySlots() { restore(); }

    // Puts `fn` in the slot `name`; `real` receives what the slot held.
    template <class F>
    void replace(const char* name, F fn, F* real = nullptr) {
        using wren::_internal::backend::native::NativeCFFI;
        auto held = NativeCFFI::getSlot_(name);
        originals_.try_emplace(name, held);
        if (real) *real = reinterpret_cast<F>(held);
        NativeCFFI::setSlot_(name, reinterpret_cast<runtime::native::AnyFunction>(fn));
    }

    void restore() {
        for (auto& [name, fn] : originals_) wren::_internal::backend::native::NativeCFFI::setSlot_(name, fn);
        originals_.clear();
    }

private:
    std::map<std::string, runtime::native::AnyFunction> originals_;
};

}  // namespace testsupport

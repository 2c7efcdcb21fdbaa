// The entry-point table of the native platform library: one static slot per entry point, named
// after it and typed by its signature, bound once at start-up by name and signature. Callers call
// a slot directly, e.g. NativeCFFI::wren_window_get_width(handle); an entry that was missing at
// binding throws a clear error when called.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/ClassDecl.h"
#include "runtime/NativeEntry.h"
#include "runtime/Object.h"
#include "wren/_internal/backend/native/NativeCFFIEntries.h"

namespace wren::_internal::backend::native {

class PrimitiveLoader;

// The value that reflection reads from a slot: the function address it holds.
class NativeCFFIFunction : public runtime::Object {
public:
    explicit NativeCFFIFunction(runtime::native::AnyFunction fn) : function(fn) {}
    runtime::native::AnyFunction function = nullptr;
};

// Reflection reads every slot by name as a static, in binding order; an empty slot reads as null.
// Only code writes a slot (binding, and tests through setSlot_).
class NativeCFFI : public runtime::Object {
    RUNTIME_CLASS(NativeCFFI);

    NativeCFFI() = delete;

    struct SlotInfo {
        const char* name;
        const char* signature;
    };

#define WREN_NATIVE_CFFI_SLOT(name, sig) static inline ::runtime::native::FunctionType<sig> name = nullptr;
    WREN_NATIVE_CFFI_ENTRIES(WREN_NATIVE_CFFI_SLOT)
#undef WREN_NATIVE_CFFI_SLOT

    // Class initialisation: initialises wren.system.CFFI, then binds every slot from the library
    // "wren" (the entry points registered in this process first). Runs once; throws on a library
    // that cannot be found or a signature mismatch.
    static void __init();
    // Binds every slot in binding order through `loader`; slots start empty. Tests bind through
    // a loader of their own.
    static void bind_(PrimitiveLoader& loader);

    // The slots in binding order, for reflection.
    [[nodiscard]] static const std::array<SlotInfo, ::runtime::native::kEntryCount>& slots_();
    // Reads a slot by name: its function address, or null when the slot is empty or unknown.
    [[nodiscard]] static ::runtime::native::AnyFunction getSlot_(std::string_view name);
    // Writes a slot by name; null empties it. False for an unknown name.
    static bool setSlot_(std::string_view name, ::runtime::native::AnyFunction function);
};

}  // namespace wren::_internal::backend::native

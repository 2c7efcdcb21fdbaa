// Finds native primitives by export name for the entry-point table: first among the entry points
// registered in this process, then in the native library loaded from the executable's folder.
// NativeCFFI binds every slot through one loader; tests make their own over a chosen folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/NativeEntry.h"

namespace wren::_internal::backend::native {

class PrimitiveLoader {
public:
    // A library export: called with a signature, answers the function's address when the
    // library's own signature is the same text, else null.
    using Factory = void* (*)(const char* signature);
    using RegistryLookup = std::function<const runtime::native::Entry*(std::string_view exportName)>;

    // A found primitive: a registered entry or a library factory.
    struct Primitive {
        const runtime::native::Entry* entry = nullptr;
        Factory factory = nullptr;
        [[nodiscard]] explicit operator bool() const { return entry || factory; }
        // The function for this signature, or null when the signatures differ.
        [[nodiscard]] runtime::native::AnyFunction make(std::string_view signature) const;
    };

    // `directory` is the only folder searched for the library file.
    explicit PrimitiveLoader(std::string library, std::string directory = executableDirectory(),
                             RegistryLookup registry = &runtime::native::findEntry);
    PrimitiveLoader(const PrimitiveLoader&) = delete;
    PrimitiveLoader& operator=(const PrimitiveLoader&) = delete;

    // Looks the export up; writes "Could not find primitive" and answers nothing when it is
    // absent. Throws "Could not load module <library>@<export>" when the library must be loaded
    // and no candidate file loads.
    [[nodiscard]] Primitive load(const std::string& exportName);

    [[nodiscard]] bool libraryLoaded() const { return handle_ != nullptr; }
    [[nodiscard]] static std::string executableDirectory();

private:
    void loadLibrary(const std::string& exportName);

    std::string library_;
    std::string directory_;
    RegistryLookup registry_;
    void* handle_ = nullptr;  // kept until the process ends: nothing unloads the library
};

}  // namespace wren::_internal::backend::native

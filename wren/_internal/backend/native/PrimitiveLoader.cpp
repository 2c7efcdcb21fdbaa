#include "wren/_internal/backend/native/PrimitiveLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/Exception.h"

namespace wren::_internal::backend::native {

namespace {
namespace primitive_loader_detail {

// Set (to anything but empty) to trace the search for the native library.
constexpr const char* kTraceSwitch = "QUOBBLER_NATIVE_TRACE";
constexpr const char* kRegisterExport = "quobbler_native_register";
constexpr const char* kStartExport = "quobbler_native_start";

bool tracing() {
    const char* v = std::getenv(kTraceSwitch);
    return v && *v;
}

}  // namespace primitive_loader_detail
}  // namespace

runtime::native::AnyFunction PrimitiveLoader::Primitive::make(std::string_view signature) const {
    if (entry) return entry->signature == signature ? entry->function : nullptr;
    if (factory) {
        std::string text(signature);
        return reinterpret_cast<runtime::native::AnyFunction>(factory(text.c_str()));
    }
    return nullptr;
}

PrimitiveLoader::PrimitiveLoader(std::string library, std::string directory, RegistryLookup registry)
    : __library(std::move(library)), __directory(std::move(directory)), __registry(std::move(registry)) {}

std::string PrimitiveLoader::executableDirectory() {
    std::string path(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    path.resize(static_cast<size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void PrimitiveLoader::loadLibrary(const std::string& exportName) {
    using namespace primitive_loader_detail;
    const bool trace = tracing();
    if (trace) std::printf("Searching for %s...\n", __library.c_str());
    // Only the executable's own folder is searched: never the working directory or folders
    // named by the environment, which someone else may control.
    for (const char* ext : {".dll", ".so", ""}) {
        if (__directory.empty()) break;
        std::string candidate = __directory + "/" + __library + ext;
        if (trace) std::printf(" try %s...\n", candidate.c_str());
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (trace) std::printf("Found %s\n", candidate.c_str());
            __handle = handle;
            break;
        }
    }
    if (trace) std::fflush(stdout);
    if (!__handle) throw runtime::Exception("Could not load module " + __library + "@" + exportName);

    using Register = void (*)(void* (*)(const char*));
    if (auto reg = reinterpret_cast<Register>(dlsym(__handle, kRegisterExport))) reg(&runtime::native::rt_cffi);
    if (auto start = reinterpret_cast<void (*)()>(dlsym(__handle, kStartExport))) start();
}

PrimitiveLoader::Primitive PrimitiveLoader::load(const std::string& exportName) {
    Primitive found;
    if (!__handle) {
        const std::string prefixed = __library + "_" + exportName;
        if (__registry) {
            if (const auto* e = __registry(exportName)) return {e, nullptr};
            if (const auto* e = __registry(prefixed)) return {e, nullptr};
        }
        loadLibrary(exportName);
    }
    void* sym = dlsym(__handle, exportName.c_str());
    if (!sym) sym = dlsym(__handle, (__library + "_" + exportName).c_str());
    if (!sym) {
        std::fprintf(stderr, "Could not find primitive %s.\n", exportName.c_str());
        return found;
    }
    found.factory = reinterpret_cast<Factory>(sym);
    return found;
}

}  // namespace wren::_internal::backend::native

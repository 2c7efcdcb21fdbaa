#include "wren/_internal/backend/native/PrimitiveLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/Console.h"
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
    : library_(std::move(library)), directory_(std::move(directory)), registry_(std::move(registry)) {}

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
    if (trace) runtime::printLine(stdout, "Searching for " + library_ + "...");
    // Only the executable's own folder is searched: never the working directory or folders
    // named by the environment, which someone else may control.
    for (const char* ext : {".dll", ".so", ""}) {
        if (directory_.empty()) break;
        std::string candidate = directory_ + "/" + library_ + ext;
        if (trace) runtime::printLine(stdout, " try " + candidate + "...");
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (trace) runtime::printLine(stdout, "Found " + candidate);
            handle_ = handle;
            break;
        }
    }
    if (!handle_) throw runtime::Exception("Could not load module " + library_ + "@" + exportName);

    using Register = void (*)(void* (*)(const char*));
    if (auto reg = reinterpret_cast<Register>(dlsym(handle_, kRegisterExport))) reg(&runtime::native::rt_cffi);
    if (auto start = reinterpret_cast<void (*)()>(dlsym(handle_, kStartExport))) start();
}

PrimitiveLoader::Primitive PrimitiveLoader::load(const std::string& exportName) {
    Primitive found;
    if (!handle_) {
        const std::string prefixed = library_ + "_" + exportName;
        if (registry_) {
            if (const auto* e = registry_(exportName)) return {e, nullptr};
            if (const auto* e = registry_(prefixed)) return {e, nullptr};
        }
        loadLibrary(exportName);
    }
    void* sym = dlsym(handle_, exportName.c_str());
    if (!sym) sym = dlsym(handle_, (library_ + "_" + exportName).c_str());
    if (!sym) {
        runtime::printLine(stderr, "Could not find primitive " + exportName + ".");
        return found;
    }
    found.factory = reinterpret_cast<Factory>(sym);
    return found;
}

}  // namespace wren::_internal::backend::native

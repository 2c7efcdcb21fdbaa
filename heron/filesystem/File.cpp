#include "heron/filesystem/File.h"

#include <vector>

#include "heron/errors/ArgumentError.h"
#include "heron/errors/ErrorMessages.h"
#include "runtime/ClassInfo.h"
#include "runtime/FileSystem.h"
#include "runtime/Regex.h"
#include "runtime/StringTools.h"
#include "wren/system/System.h"

namespace heron::filesystem {

namespace {
namespace file_detail {

size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string folderPart(const std::string& path) {
    const size_t at = lastSeparator(path);
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string filePart(const std::string& path) {
    const size_t at = lastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string withoutTrailingSeparators(std::string path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

// The nativePath of a File made from a storage folder, as a prefix replaces it.
std::string directoryPath(const std::optional<std::string>& directory) {
    File file(withoutTrailingSeparators(directory.value_or("")));
    return file.get_nativePath().value_or("");
}

}  // namespace file_detail
}  // namespace

File::File(const std::optional<std::string>& path) : __sep("/") {
    if (!path) return;
    set_nativePath(path);
    if (__fileStatsDirty) __updateFileStats();
    if (!name || name->empty()) {
        const std::string folder = file_detail::folderPart(__path.value_or(""));
        const size_t at = folder.rfind(__sep);
        name = at == std::string::npos ? folder : folder.substr(at + __sep.size());
    }
}

const std::optional<std::string>& File::set_nativePath(std::optional<std::string> given) {
    if (!given) {
        __path = std::nullopt;
        return __path;
    }
    std::string path = *given;
    if (path.starts_with("app:")) {
        runtime::replaceAll(path, "app:", file_detail::directoryPath(wren::system::System::get_applicationDirectory()));
    } else if (path.starts_with("app-storage:")) {
        runtime::replaceAll(path, "app-storage:",
                                file_detail::directoryPath(wren::system::System::get_applicationStorageDirectory()));
    }
    if (path.find('%') != std::string::npos) path = __replaceWindowsEnvVars(path);
    if (!path.empty() && path.back() == ':') {
        const size_t backslash = path.rfind('\\');
        const size_t slash = path.rfind('/');
        const bool backslashLast = backslash != std::string::npos && (slash == std::string::npos || backslash > slash);
        path += backslashLast ? "\\" : "/";
    }
    if (file_detail::folderPart(path).empty()) {
        throw errors::ArgumentError(std::string(errors::messages::invalidParameter.text));
    }
    __updateFileStats(path);
    const size_t slash = path.find('/');
    if (slash != std::string::npos && slash != 0) path = __formatPath(path);
    __path = path;
    return __path;
}

const std::optional<std::string>& File::get_name() {
    if (__fileStatsDirty) __updateFileStats();
    return name;
}

std::string File::__formatPath(const std::string& path) const {
    std::string out;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (i > start) out += path.substr(start, i - start) + __sep;
            start = i + 1;
        }
    }
    return file_detail::withoutTrailingSeparators(out);
}

std::string File::__replaceWindowsEnvVars(const std::string& path) {
    runtime::Regex variable("%(.+?)%");
    if (!variable.match(path)) return path;
    const std::string matched = variable.matched(0).value_or("");
    const auto value = runtime::fs::getEnv(matched.substr(1, matched.size() - 2));
    if (!value) return path;
    std::string out = path;
    runtime::replaceAll(out, matched, *value);
    return out;
}

void File::__updateFileStats(const std::optional<std::string>& given) {
    const std::string path = given ? *given : __path.value_or("");
    creationDate = nullptr;
    modificationDate = nullptr;
    size = 0;
    if (auto info = runtime::fs::stat(path)) {
        creationDate = runtime::make<runtime::Date>(info->ctime);
        modificationDate = runtime::make<runtime::Date>(info->mtime);
        size = info->size;
    }
    const std::string file = file_detail::filePart(path);
    const size_t dot = file.rfind('.');
    extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
    type = extension;
    name = file;
}

runtime::Ref<File> File::get_applicationDirectory() {
    return runtime::make<File>(file_detail::withoutTrailingSeparators(wren::system::System::get_applicationDirectory().value_or("")));
}

runtime::Ref<File> File::get_applicationStorageDirectory() {
    return runtime::make<File>(
        file_detail::withoutTrailingSeparators(wren::system::System::get_applicationStorageDirectory().value_or("")));
}

}  // namespace heron::filesystem

RUNTIME_REGISTER_CLASS(heron::filesystem::File, "heron.filesystem.File", heron::net::FileReference) {
    using heron::filesystem::File;
    using runtime::Args;
    using runtime::Value;
    using Path = std::optional<std::string>;
    c.field("nativePath", [](File& f) { return runtime::toValue(f.get_nativePath()); },
            [](File& f, const Value& v) { f.set_nativePath(runtime::fromValue<Path>(v)); })
        .field("__sep", &File::__sep)
        .field("__fileStatsDirty", &File::__fileStatsDirty);
    c.property("nativePath", &File::get_nativePath, &File::set_nativePath);
    c.property("name", &File::get_name, nullptr);
    c.method("get_name", &File::get_name)
        .method("get_nativePath", &File::get_nativePath)
        .method("set_nativePath", 1, [](File& f, Args a) { return runtime::toValue(f.set_nativePath(runtime::arg<Path>(a, 0))); })
        .method("__formatPath", &File::__formatPath)
        .method("__replaceWindowsEnvVars", 1, [](File&, Args a) { return Value(File::__replaceWindowsEnvVars(runtime::arg<std::string>(a, 0))); })
        .method("__updateFileStats", 1, [](File& f, Args a) {
            f.__updateFileStats(runtime::arg<Path>(a, 0));
            return Value();
        });
    c.staticField("applicationDirectory", [] { return Value(File::get_applicationDirectory()); });
    c.staticField("applicationStorageDirectory", [] { return Value(File::get_applicationStorageDirectory()); });
    c.staticMethod("get_applicationDirectory", &File::get_applicationDirectory);
    c.staticMethod("get_applicationStorageDirectory", &File::get_applicationStorageDirectory);
    c.constructor([](Args a) { return runtime::make<File>(runtime::arg<Path>(a, 0)); });
}

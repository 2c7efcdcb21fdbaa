// A file named by a native path: accepts the prefixes "app:" and "app-storage:", expands the
// first %NAME% environment variable, tidies relative paths onto one separator and reads the
// file's statistics (dates, size). A record over a path only: it reads and writes no contents.
#pragma once

#include <optional>
#include <string>

#include "heron/net/FileReference.h"

namespace heron::filesystem {

class File : public net::FileReference {
    RUNTIME_CLASS(File);

    // A path without a folder part (a bare file name) throws heron::errors::ArgumentError.
    explicit File(const std::optional<std::string>& path = std::nullopt);

    [[nodiscard]] const std::optional<std::string>& get_nativePath() const { return __path; }
    const std::optional<std::string>& set_nativePath(std::optional<std::string> path);
    [[nodiscard]] const std::optional<std::string>& get_name();

    // The pieces between separators joined with __sep, without a trailing separator.
    [[nodiscard]] std::string __formatPath(const std::string& path) const;
    [[nodiscard]] static std::string __replaceWindowsEnvVars(const std::string& path);
    // Dates and size from the file system (null dates and size 0 for a missing file), and the
    // name, extension and type from the path; `path` defaults to the stored one.
    void __updateFileStats(const std::optional<std::string>& path = std::nullopt);

    [[nodiscard]] static runtime::Ref<File> get_applicationDirectory();
    [[nodiscard]] static runtime::Ref<File> get_applicationStorageDirectory();

    // The platform's separator, used when a path is rewritten.
    std::string __sep;
    bool __fileStatsDirty = false;
};

}  // namespace heron::filesystem

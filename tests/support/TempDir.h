// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quobbler-XXXXXX").string();
        if (::mkdtemp(pattern.data())) __path = pattern;
    }
    ~TempDir() {
        if (__path.empty()) return;
        std::error_code ignored;
        // Folders a test made read-only must be writable again to be emptied; a link's target is
        // not the folder's to change.
        for (auto& entry : std::filesystem::recursive_directory_iterator(__path, ignored)) {
            if (entry.is_symlink(ignored)) continue;
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(__path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return __path; }

private:
    std::string __path;
};

}  // namespace testsupport

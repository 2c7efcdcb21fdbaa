// A folder laid out as the one beside the executable, its assets links to the built ones, which a
// test breaks file by file: a game started on it (GameHarness::start's root) reads every asset
// there, as the program reads its own folder. The manifest is a copy, so that the library finds
// the files beside it and not beside the built one. The asset library the game registers is read
// anew from this folder, and again from the built one by the next game after it.
//
//   AssetFolder folder;
//   folder.remove("assets/images/map/b/full.png");
//   PlayStageFixture stage(folder.root());
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "wren/utils/Assets.h"

namespace testsupport {

class AssetFolder {
public:
    AssetFolder() {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(kBuilt) / "assets")) {
            if (entry.is_regular_file()) restore(fs::relative(entry.path(), kBuilt).string());
        }
        fs::create_directories(path("manifest"));
        fs::copy_file(fs::path(kBuilt) / "manifest/default.json", path("manifest/default.json"));
        wren::utils::Assets::libraries.erase("default");
    }
    ~AssetFolder() { wren::utils::Assets::libraries.erase("default"); }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    [[nodiscard]] const std::string& root() const { return dir_.path(); }

    void remove(const std::string& file) { std::filesystem::remove(path(file)); }
    // `file` holds `bytes` instead of the built file's.
    void write(const std::string& file, const std::string& bytes) {
        remove(file);
        std::ofstream(path(file), std::ios::binary) << bytes;
    }
    // `file` is the built one again.
    void restore(const std::string& file) {
        const std::filesystem::path at = path(file);
        std::filesystem::create_directories(at.parent_path());
        std::filesystem::remove(at);
        std::filesystem::create_symlink(std::filesystem::path(kBuilt) / file, at);
    }

private:
    static constexpr const char* kBuilt = QUOBBLER_GAME_BIN;

    [[nodiscard]] std::filesystem::path path(const std::string& file) const { return std::filesystem::path(root()) / file; }

    TempDir dir_;
};

}  // namespace testsupport

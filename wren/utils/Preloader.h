// Loads the asset libraries that must be ready before the game starts, sums their progress in
// size units into one (loaded, total) pair and signals completion exactly once. The application
// makes one and listens to it; start-up adds the libraries (objects with `addLibrary`, names
// with `addLibraryName`, loaded through the registry after the objects) and calls `load`.
// A named library weighs 200 units until it reports its own total.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"
#include "wren/utils/AssetLibrary.h"

namespace wren::utils {

class Preloader : public runtime::Object {
    RUNTIME_CLASS(Preloader);

public:
    Preloader();

    void addLibrary(const runtime::Ref<AssetLibrary>& library);
    void addLibraryName(const std::string& name);
    void load();
    void start();
    void update(int32_t loaded, int32_t total) {}
    void loadedAssetLibrary(const std::optional<std::string>& name);
    void updateProgress();

    bool complete = false;
    runtime::Ref<app::_Event_Void_Void> onComplete;
    runtime::Ref<app::_Event_Int_Int_Void> onProgress;
    // 64-bit like the libraries' own totals, which they add up to.
    int64_t bytesLoaded = 0;
    std::map<const AssetLibrary*, int32_t> bytesLoadedCache;
    std::map<std::string, int32_t> bytesLoadedCache2;
    int64_t bytesTotal = 0;
    std::map<std::string, int32_t> bytesTotalCache;
    bool initLibraryNames = false;
    std::vector<runtime::Ref<AssetLibrary>> libraries;
    std::vector<std::string> libraryNames;
    int32_t loadedLibraries = 0;
    bool preloadComplete = false;
    bool preloadStarted = false;
    bool simulateProgress = false;

    // Placeholder weight of a named library that has not reported its total yet.
    static constexpr int32_t kNamedLibraryWeight = 200;

private:
    // `onProgress` with (`bytesLoaded`, `bytesTotal`) in the 32-bit units its listeners take.
    void dispatchProgress_();
};

}  // namespace wren::utils

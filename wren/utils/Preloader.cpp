#include "wren/utils/Preloader.h"

#include <algorithm>
#include <string_view>

#include "runtime/Limits.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Log.h"
#include "runtime/ClassInfo.h"

namespace wren::utils {

using runtime::Value;

namespace {
namespace preloader_detail {

PosInfos where(std::string_view method) { return PosInfos("wren.utils.Preloader", method); }

template <class M>
Value mapValue(const M& map) {
    Value out = Value::object();
    for (const auto& [k, v] : map) out.setField(k, Value(v));
    return out;
}

}  // namespace preloader_detail
}  // namespace

using preloader_detail::where;

RUNTIME_REGISTER_CLASS(Preloader, "wren.utils.Preloader", runtime::Object) {
    using P = Preloader;
    c.field("complete", &P::complete).field("onComplete", &P::onComplete).field("onProgress", &P::onProgress);
    c.field("bytesLoaded", &P::bytesLoaded);
    c.field("bytesLoadedCache2", [](P& p) { return preloader_detail::mapValue(p.bytesLoadedCache2); });
    c.field("bytesTotal", &P::bytesTotal);
    c.field("bytesTotalCache", [](P& p) { return preloader_detail::mapValue(p.bytesTotalCache); });
    c.field("initLibraryNames", &P::initLibraryNames).field("libraries", &P::libraries).field("libraryNames", &P::libraryNames);
    c.field("loadedLibraries", &P::loadedLibraries).field("preloadComplete", &P::preloadComplete);
    c.field("preloadStarted", &P::preloadStarted).field("simulateProgress", &P::simulateProgress);
    c.method("addLibrary", &P::addLibrary).method("addLibraryName", &P::addLibraryName).method("load", &P::load);
    c.method("start", &P::start).method("update", &P::update).method("loadedAssetLibrary", &P::loadedAssetLibrary);
    c.method("updateProgress", &P::updateProgress);
}

Preloader::Preloader()
    : onComplete(runtime::make<app::_Event_Void_Void>()), onProgress(runtime::make<app::_Event_Int_Int_Void>()) {
    onProgress->add(app::_Event_Int_Int_Void::Listener::bind(this, &Preloader::update));
}

void Preloader::dispatchProgress_() {
    const auto [loaded, total] = AssetLibrary::progressUnits(bytesLoaded, bytesTotal);
    onProgress->dispatch(loaded, total);
}

void Preloader::addLibrary(const runtime::Ref<AssetLibrary>& library) { libraries.push_back(library); }

void Preloader::addLibraryName(const std::string& name) {
    if (std::find(libraryNames.begin(), libraryNames.end(), name) == libraryNames.end()) libraryNames.push_back(name);
}

void Preloader::load() {
    for (const auto& library : libraries) bytesTotal += library->bytesTotal;
    loadedLibraries = -1;
    preloadStarted = false;
    // A copy: listeners may add libraries while we walk them.
    const std::vector<runtime::Ref<AssetLibrary>> toLoad = libraries;
    for (const auto& library : toLoad) {
        Log::verbose(Value("Preloading asset library"), where("load"));
        const AssetLibrary* key = library.get();
        AssetLibrary* raw = library.get();
        library->load()
            ->onProgress([this, key](int32_t loaded, int32_t) {
                auto cached = bytesLoadedCache.find(key);
                bytesLoaded += cached != bytesLoadedCache.end() ? loaded - cached->second : loaded;
                bytesLoadedCache[key] = loaded;
                if (!simulateProgress) dispatchProgress_();
            })
            ->onComplete([this, key, raw](const Value&) {
                auto cached = bytesLoadedCache.find(key);
                bytesLoaded += cached != bytesLoadedCache.end() ? raw->bytesTotal - cached->second : raw->bytesTotal;
                loadedAssetLibrary(std::nullopt);
            })
            ->onError([](const Value& error) { Log::error(error, where("load")); });
    }
    for (size_t i = 0; i < libraryNames.size(); ++i) bytesTotal += kNamedLibraryWeight;
    loadedLibraries = runtime::wrapAdd(loadedLibraries, 1);  // a count written by name may be at the top
    preloadStarted = true;
    updateProgress();
}

void Preloader::loadedAssetLibrary(const std::optional<std::string>& name) {
    loadedLibraries = runtime::wrapAdd(loadedLibraries, 1);
    const int32_t shown = runtime::wrapAdd(loadedLibraries, preloadStarted ? 0 : 1);
    const size_t count = libraryNames.size() + libraries.size();
    if (name) {
        Log::verbose(Value("Loaded asset library: " + *name + " [" + std::to_string(shown) + "/" + std::to_string(count) + "]"),
                     where("loadedAssetLibrary"));
    } else {
        Log::verbose(Value("Loaded asset library [" + std::to_string(shown) + "/" + std::to_string(count) + "]"),
                     where("loadedAssetLibrary"));
    }
    updateProgress();
}

void Preloader::updateProgress() {
    if (!simulateProgress) dispatchProgress_();
    if (loadedLibraries == static_cast<int32_t>(libraries.size()) && !initLibraryNames) {
        initLibraryNames = true;
        const std::vector<std::string> names = libraryNames;
        for (const std::string& name : names) {
            Log::verbose(Value("Preloading asset library: " + name), where("updateProgress"));
            Assets::loadLibrary(name)
                ->onProgress([this, name](int32_t loaded, int32_t total) {
                    if (total <= 0) return;
                    if (!bytesTotalCache.contains(name)) {
                        bytesTotalCache[name] = total;
                        bytesTotal += total - kNamedLibraryWeight;
                    }
                    const int32_t credited = std::min(loaded, total);
                    auto cached = bytesLoadedCache2.find(name);
                    bytesLoaded += cached != bytesLoadedCache2.end() ? credited - cached->second : credited;
                    bytesLoadedCache2[name] = credited;
                    if (!simulateProgress) dispatchProgress_();
                })
                ->onComplete([this, name](const Value&) {
                    auto total = bytesTotalCache.find(name);
                    const int32_t weight = total != bytesTotalCache.end() ? total->second : kNamedLibraryWeight;
                    auto cached = bytesLoadedCache2.find(name);
                    bytesLoaded += cached != bytesLoadedCache2.end() ? weight - cached->second : weight;
                    loadedAssetLibrary(name);
                })
                ->onError([](const Value& error) { Log::error(error, where("updateProgress")); });
        }
    }
    if (!simulateProgress && static_cast<int32_t>(libraryNames.size() + libraries.size()) == loadedLibraries) {
        if (!preloadComplete) {
            preloadComplete = true;
            Log::verbose(Value("Preload complete"), where("updateProgress"));
        }
        start();
    }
}

void Preloader::start() {
    if (!complete && !simulateProgress && preloadComplete) {
        complete = true;
        onComplete->dispatch();
    }
}

}  // namespace wren::utils

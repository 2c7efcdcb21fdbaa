#include "wren/utils/Preloader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "runtime/Limits.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Log.h"
#include "runtime/ClassInfo.h"
#include "runtime/RangedField.h"

namespace wren::utils {

using runtime::Value;

namespace {
namespace preloader_detail {

PosInfos where(std::string_view method) { return PosInfos("wren.utils.Preloader", method); }

// `sum` and `amount` added and held within the byte limit either way. The counts are written by
// name (within the limit) and the amounts come from libraries' totals and from progress reports,
// which a caller by name makes as large as an int and as often as it likes: without the hold, a
// library added many times over, or loaded again and again, would overflow the sum.
int64_t addBytes(int64_t sum, int64_t amount) {
    return std::clamp(sum + amount, -AssetLibrary::kMostBytes, AssetLibrary::kMostBytes);
}

template <class M>
Value mapValue(const M& map) {
    Value out = Value::object();
    for (const auto& [k, v] : map) out.setField(k, Value(v));
    return out;
}

}  // namespace preloader_detail
}  // namespace

using preloader_detail::addBytes;
using preloader_detail::where;

RUNTIME_REGISTER_CLASS(Preloader, "wren.utils.Preloader", runtime::Object) {
    using P = Preloader;
    c.field("complete", &P::complete).field("onComplete", &P::onComplete).field("onProgress", &P::onProgress);
    runtime::rangedField(c, "bytesLoaded", &P::bytesLoaded, int64_t{0}, AssetLibrary::kMostBytes);
    c.field("bytesLoadedCache2", [](P& p) { return preloader_detail::mapValue(p.bytesLoadedCache2); });
    runtime::rangedField(c, "bytesTotal", &P::bytesTotal, int64_t{0}, AssetLibrary::kMostBytes);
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
    for (const auto& library : libraries) bytesTotal = addBytes(bytesTotal, library->bytesTotal);
    loadedLibraries = -1;
    preloadStarted = false;
    // A copy: listeners may add libraries while we walk them.
    const std::vector<runtime::Ref<AssetLibrary>> toLoad = libraries;
    for (const auto& library : toLoad) {
        Log::verbose(Value("Preloading asset library"), where("load"));
        const AssetLibrary* key = library.get();
        // A load may report after the preloader, or the library, is gone.
        library->load()
            ->onProgress(app::Future::ProgressListener::reaching(this, [key](Preloader& p, int32_t loaded, int32_t) {
                auto cached = p.bytesLoadedCache.find(key);
                p.bytesLoaded = addBytes(p.bytesLoaded, int64_t{loaded} - (cached != p.bytesLoadedCache.end() ? cached->second : 0));
                p.bytesLoadedCache[key] = loaded;
                if (!p.simulateProgress) p.dispatchProgress_();
            }))
            ->onComplete(app::Future::Listener::reaching(this, [key, loaded = runtime::Weak<AssetLibrary>(library)](Preloader& p, const Value&) {
                auto cached = p.bytesLoadedCache.find(key);
                const int64_t total = loaded ? loaded.get()->bytesTotal : 0;
                p.bytesLoaded = addBytes(p.bytesLoaded, total - (cached != p.bytesLoadedCache.end() ? cached->second : 0));
                p.loadedAssetLibrary(std::nullopt);
            }))
            ->onError([](const Value& error) { Log::error(error, where("load")); });
    }
    bytesTotal = addBytes(bytesTotal, static_cast<int64_t>(libraryNames.size()) * kNamedLibraryWeight);
    ++loadedLibraries;
    preloadStarted = true;
    updateProgress();
}

void Preloader::loadedAssetLibrary(const std::optional<std::string>& name) {
    ++loadedLibraries;
    const int32_t shown = loadedLibraries + (preloadStarted ? 0 : 1);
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
                ->onProgress(app::Future::ProgressListener::reaching(this, [name](Preloader& p, int32_t loaded, int32_t total) {
                    if (total <= 0) return;
                    if (!p.bytesTotalCache.contains(name)) {
                        p.bytesTotalCache[name] = total;
                        p.bytesTotal = addBytes(p.bytesTotal, int64_t{total} - kNamedLibraryWeight);
                    }
                    const int32_t credited = std::min(loaded, total);
                    auto cached = p.bytesLoadedCache2.find(name);
                    p.bytesLoaded = addBytes(p.bytesLoaded, int64_t{credited} - (cached != p.bytesLoadedCache2.end() ? cached->second : 0));
                    p.bytesLoadedCache2[name] = credited;
                    if (!p.simulateProgress) p.dispatchProgress_();
                }))
                ->onComplete(app::Future::Listener::reaching(this, [name](Preloader& p, const Value&) {
                    auto total = p.bytesTotalCache.find(name);
                    const int32_t weight = total != p.bytesTotalCache.end() ? total->second : kNamedLibraryWeight;
                    auto cached = p.bytesLoadedCache2.find(name);
                    p.bytesLoaded = addBytes(p.bytesLoaded, int64_t{weight} - (cached != p.bytesLoadedCache2.end() ? cached->second : 0));
                    p.loadedAssetLibrary(name);
                }))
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

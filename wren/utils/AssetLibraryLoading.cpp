// The asynchronous side of the asset library: preloading with size-weighted progress, and the
// per-kind loading operations.
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/NativeEntry.h"
#include "wren/system/WorkOutput.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/AssetMedia.h"
#include "wren/utils/Log.h"

namespace wren::utils {

using runtime::Ref;
using runtime::Value;

Ref<app::Future> AssetLibrary::load() {
    if (loaded) return app::Future::withValue(Value(Ref<AssetLibrary>(this)));
    if (promise) return promise->future;
    promise = runtime::make<app::Promise_wren_utils_AssetLibrary>();
    bytesLoadedCache.emplace();
    assetsLoaded = 0;
    assetsTotal = 1;
    // The listeners below may complete the promise and so release the last outside reference.
    const Ref<AssetLibrary> self(this);
    const Ref<app::Promise_wren_utils_AssetLibrary> started = promise;

    // A copy: completion handlers of cached assets run inside this walk and add to the maps.
    const std::map<std::string, bool> toPreload = preload;
    for (const auto& [id, wanted] : toPreload) {
        if (!wanted) continue;
        const auto kindEntry = types.find(id);
        const Text kind = kindEntry == types.end() ? std::nullopt : kindEntry->second;
        Log::verbose(Value("Preloading asset: " + id + " [" + kind.value_or("null") + "]"), PosInfos("wren.utils.AssetLibrary", "load"));
        if (!kind) continue;
        startPreload(id, *kind);
    }
    __assetLoaded(std::nullopt);
    return started->future;
}

bool AssetLibrary::startPreload(const std::string& id, const std::string& kind) {
    Ref<app::Future> future;
    Ref<AssetLibrary> self(this);
    // An image, font or sound that arrives as nothing did not decode: that fails the preload
    // with its reason rather than leave a null for the getters to hand out.
    const bool grouped = pathGroups.contains(id);
    auto decoded = [self, id, grouped](const Value& v) {
        if (!v.isNull()) return true;
        self->load_onError(id, Value(grouped ? "none of its files decodes" : "no decoded asset and no file that decodes"));
        return false;
    };
    auto completion = [&]() -> app::Future::Listener {
        if (kind == "BINARY") return [self, id](const Value& v) { self->loadBytes_onComplete(id, v.as<Bytes>()); };
        if (kind == "FONT") {
            return [self, id, decoded](const Value& v) {
                if (decoded(v)) self->loadFont_onComplete(id, v.as<text::Font>());
            };
        }
        if (kind == "IMAGE") {
            return [self, id, decoded](const Value& v) {
                if (decoded(v)) self->loadImage_onComplete(id, v.as<graphics::Image>());
            };
        }
        if (kind == "MUSIC" || kind == "SOUND") {
            return [self, id, decoded](const Value& v) {
                if (decoded(v)) self->loadAudioBuffer_onComplete(id, v.as<media::AudioBuffer>());
            };
        }
        if (kind == "TEXT") {
            return [self, id](const Value& v) { self->loadText_onComplete(id, v.isNull() ? Text() : Text(v.toString())); };
        }
        return nullptr;
    }();
    if (completion.isNull()) return false;
    ++assetsTotal;
    try {
        if (kind == "BINARY") future = loadBytes(id);
        else if (kind == "FONT") future = loadFont(id);
        else if (kind == "IMAGE") future = loadImage(id);
        else if (kind == "TEXT") future = loadText(id);
        else future = loadAudioBuffer(id);
    } catch (...) {
        // A loader that throws (an embedded class of the wrong kind) fails the preload rather
        // than leave its future pending for ever.
        load_onError(id, system::WorkOutput::caughtError_());
        return true;
    }
    if (!future) {
        load_onError(id, Value());
        return true;
    }
    future->onProgress([self, id](int32_t done, int32_t total) { self->load_onProgress(id, done, total); });
    future->onError([self, id](const Value& error) { self->load_onError(id, error); });
    future->onComplete(std::move(completion));
    return true;
}

void AssetLibrary::__assetLoaded(const Text& id) {
    ++assetsLoaded;
    if (id) {
        const auto kindEntry = types.find(*id);
        const Text kind = kindEntry == types.end() ? std::nullopt : kindEntry->second;
        Log::verbose(Value("Loaded asset: " + *id + " [" + kind.value_or("null") + "] (" + std::to_string(assetsLoaded - 1) + "/" +
                           std::to_string(assetsTotal - 1) + ")"),
                     PosInfos("wren.utils.AssetLibrary", "__assetLoaded"));
        const auto sizeEntry = sizes.find(*id);
        const int32_t size = sizeEntry == sizes.end() ? 0 : sizeEntry->second;
        if (!bytesLoadedCache) bytesLoadedCache.emplace();
        auto cached = bytesLoadedCache->find(*id);
        if (cached != bytesLoadedCache->end()) {
            if (cached->second < size) bytesLoaded += size - cached->second;
        } else {
            bytesLoaded += size;
        }
        (*bytesLoadedCache)[*id] = size;
    }
    if (!promise) return;
    if (assetsLoaded < assetsTotal) {
        const auto [loadedUnits, totalUnits] = progressUnits(bytesLoaded, bytesTotal);
        promise->progress(loadedUnits, totalUnits);
    } else {
        loaded = true;
        // Released once loaded: its future holds this library as its value, so keeping it would
        // make the two own each other; a loaded library answers `load` with a new settled future.
        const Ref<app::Promise_wren_utils_AssetLibrary> done = std::move(promise);
        const auto [loadedUnits, totalUnits] = progressUnits(bytesTotal, bytesTotal);
        done->progress(loadedUnits, totalUnits);
        done->complete(Ref<runtime::Object>(this));
    }
}

void AssetLibrary::load_onProgress(const std::string& id, int32_t done, int32_t total) {
    if (done < 1) return;
    const auto sizeEntry = sizes.find(id);
    const bool sized = sizeEntry != sizes.end();
    const int32_t size = sized ? sizeEntry->second : 0;
    int32_t credited = done;
    if (total > 0) {
        const double fraction = std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
        credited = runtime::toInt32(std::floor(static_cast<double>(size) * fraction));
    } else if (sized && credited > size) {
        credited = size;
    }
    if (!bytesLoadedCache) bytesLoadedCache.emplace();
    auto cached = bytesLoadedCache->find(id);
    if (cached == bytesLoadedCache->end()) {
        bytesLoaded += credited;
    } else if (cached->second != credited) {
        bytesLoaded += credited - cached->second;
    }
    (*bytesLoadedCache)[id] = credited;
    if (promise) {
        const auto [loadedUnits, totalUnits] = progressUnits(bytesLoaded, bytesTotal);
        promise->progress(loadedUnits, totalUnits);
    }
}

std::pair<int32_t, int32_t> AssetLibrary::progressUnits(int64_t loaded, int64_t total) {
    constexpr int64_t kMax = INT32_MAX;
    const int64_t largest = std::max(std::max(loaded, -loaded), std::max(total, -total));
    if (largest <= kMax) return {static_cast<int32_t>(loaded), static_cast<int32_t>(total)};
    const double scale = static_cast<double>(kMax) / static_cast<double>(largest);
    return {static_cast<int32_t>(static_cast<double>(loaded) * scale), static_cast<int32_t>(static_cast<double>(total) * scale)};
}

void AssetLibrary::load_onError(const std::string& id, const Value& message) {
    std::string text = "Error loading asset \"" + id + "\"";
    if (!message.isNull()) {
        const std::string detail = message.toString();
        if (!detail.empty()) text += ": " + detail;
    }
    if (promise) promise->error(Value(text));
}

void AssetLibrary::loadAudioBuffer_onError(const std::string& id, const Value& message) { load_onError(id, message); }

void AssetLibrary::loadAudioBuffer_onComplete(const std::string& id, const Ref<media::AudioBuffer>& audioBuffer) {
    cachedAudioBuffers[id] = audioBuffer;
    if (auto group = pathGroups.find(id); group != pathGroups.end()) {
        for (const auto& entry : pathGroups) {
            // Named references, not a structured binding: clang 14 cannot capture those.
            const auto& other = entry.first;
            const auto& otherPaths = entry.second;
            if (other == id) continue;
            const bool shares = std::any_of(group->second.begin(), group->second.end(), [&](const std::string& p) {
                return std::find(otherPaths.begin(), otherPaths.end(), p) != otherPaths.end();
            });
            if (shares) cachedAudioBuffers[other] = audioBuffer;
        }
    }
    __assetLoaded(id);
}

void AssetLibrary::loadBytes_onComplete(const std::string& id, const Ref<Bytes>& bytes) {
    cachedBytes[id] = bytes;
    __assetLoaded(id);
}

void AssetLibrary::loadFont_onComplete(const std::string& id, const Ref<text::Font>& font) {
    cachedFonts[id] = font;
    __assetLoaded(id);
}

void AssetLibrary::loadImage_onComplete(const std::string& id, const Ref<graphics::Image>& image) {
    cachedImages[id] = image;
    __assetLoaded(id);
}

void AssetLibrary::loadText_onComplete(const std::string& id, const Text& text) {
    cachedText[id] = text;
    __assetLoaded(id);
}

Ref<app::Future> AssetLibrary::loadAudioBuffer(const std::string& id) {
    if (auto it = cachedAudioBuffers.find(id); it != cachedAudioBuffers.end()) return app::Future::withValue(Value(it->second));
    if (classTypes.contains(id)) {
        return app::Future::withValue(Value(
            media::AudioBuffer::fromBytes(runtime::fromArgument<runtime::Ref<Bytes>>(embeddedInstance(id), true))));
    }
    if (auto group = pathGroups.find(id); group != pathGroups.end()) return media::AudioBuffer::loadFromFiles(group->second);
    auto path = paths.find(id);
    return media::AudioBuffer::loadFromFile(path == paths.end() ? Text() : Text(path->second));
}

Ref<app::Future> AssetLibrary::loadBytes(const std::string& id) {
    if (auto it = cachedBytes.find(id); it != cachedBytes.end()) return app::Future::withValue(Value(it->second));
    if (classTypes.contains(id)) return app::Future::withValue(embeddedInstance(id));
    return Bytes::loadFromFile(getPath(id));
}

Ref<app::Future> AssetLibrary::loadFont(const std::string& id) {
    if (auto it = cachedFonts.find(id); it != cachedFonts.end()) return app::Future::withValue(Value(it->second));
    if (classTypes.contains(id)) {
        const Ref<text::Font> font = embeddedInstance(id).as<text::Font>();
        // A font class that reads its face from a file beside the program is still made, with no
        // face, when that file is missing or bad; loaded as an asset it fails as the file would
        // have, named, instead of leaving the text to fall back on a device font unseen.
        if (font && font->src.isNull() && font->__fontPath) {
            const std::string& path = *font->__fontPath;
            const std::string reason = runtime::native::failureReason();
            std::error_code error;
            if (!std::filesystem::is_regular_file(path, error))
                return app::Future::withError(Value("Cannot load file: " + path));
            return app::Future::withError(Value(path + ": " + (reason.empty() ? "no face loads" : reason)));
        }
        return app::Future::withValue(Value(font));
    }
    return text::Font::loadFromFile(getPath(id));
}

Ref<app::Future> AssetLibrary::loadImage(const std::string& id) {
    if (auto it = cachedImages.find(id); it != cachedImages.end()) return app::Future::withValue(Value(it->second));
    if (classTypes.contains(id)) return app::Future::withValue(embeddedInstance(id));
    if (auto held = cachedBytes.find(id); held != cachedBytes.end()) {
        const Ref<AssetLibrary> self(this);
        return graphics::Image::loadFromBytes(held->second)->then([self, id](const Value& decoded) {
            self->cachedBytes.erase(id);
            auto image = decoded.as<graphics::Image>();
            self->cachedImages[id] = image;
            return app::Future::withValue(Value(image));
        });
    }
    return graphics::Image::loadFromFile(getPath(id));
}

Ref<app::Future> AssetLibrary::loadText(const std::string& id) {
    if (auto it = cachedText.find(id); it != cachedText.end()) return app::Future::withValue(runtime::toValue(it->second));
    if (cachedBytes.contains(id) || classTypes.contains(id)) {
        Ref<Bytes> bytes = getBytes(id);
        if (!bytes) return app::Future::withValue(Value());
        std::string text = asset_media::bytesToString(*bytes);
        cachedText[id] = text;
        return app::Future::withValue(Value(text));
    }
    return asset_media::textLoad(getPath(id));
}

}  // namespace wren::utils

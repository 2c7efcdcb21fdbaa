// One named collection of assets: for each identifier its kind, file path, size in progress
// units and preload flag, and, once loaded, the decoded asset. Made from a manifest
// (`fromManifest`) or a bundle (`fromBundle`); the registry (`Assets`) asks it for assets by
// identifier and the preloader runs its `load`. The display layer's asset library derives from it
// and overrides the virtual operations.
//
// Loading side (`load` and the per-kind `load*`) lives in AssetLibraryLoading.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Event.h"
#include "wren/app/Future.h"
#include "wren/app/Promise.h"
#include "wren/graphics/Image.h"
#include "wren/media/AudioBuffer.h"
#include "wren/text/Font.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

class AssetBundle;
class AssetManifest;

class AssetLibrary : public runtime::Object {
    RUNTIME_CLASS(AssetLibrary);

public:
    using Text = std::optional<std::string>;

    AssetLibrary();

    // Null for a null manifest, and (after the warning "Could not find library type: ...") for a
    // library type that is not a registered asset-library class. Throws when an entry's path
    // would leave the library's root.
    [[nodiscard]] static runtime::Ref<AssetLibrary> fromManifest(const runtime::Ref<AssetManifest>& manifest);
    // A library holding every asset of the bundle decoded; null when its "library.json" does
    // not parse or names an unknown library type.
    [[nodiscard]] static runtime::Ref<AssetLibrary> fromBundle(const runtime::Ref<AssetBundle>& bundle);

    [[nodiscard]] virtual bool exists(const std::string& id, const Text& type);
    // Throws "Not sure how to get template: " + id and "Unknown asset type: " + type.
    [[nodiscard]] virtual runtime::Value getAsset(const std::string& id, const Text& type);
    [[nodiscard]] virtual runtime::Ref<media::AudioBuffer> getAudioBuffer(const std::string& id);
    [[nodiscard]] virtual runtime::Ref<Bytes> getBytes(const std::string& id);
    [[nodiscard]] virtual runtime::Ref<text::Font> getFont(const std::string& id);
    [[nodiscard]] virtual runtime::Ref<graphics::Image> getImage(const std::string& id);
    [[nodiscard]] virtual Text getPath(const std::string& id);
    [[nodiscard]] virtual Text getText(const std::string& id);
    [[nodiscard]] virtual bool isLocal(const std::string& id, const Text& type);
    // A future of this library, completed once every preloaded asset has loaded.
    virtual runtime::Ref<app::Future> load();
    virtual runtime::Ref<app::Future> loadAudioBuffer(const std::string& id);
    virtual runtime::Ref<app::Future> loadBytes(const std::string& id);
    virtual runtime::Ref<app::Future> loadFont(const std::string& id);
    virtual runtime::Ref<app::Future> loadImage(const std::string& id);
    virtual runtime::Ref<app::Future> loadText(const std::string& id);

    [[nodiscard]] std::string __cacheBreak(const std::string& path) const;
    void __fromManifest(const runtime::Ref<AssetManifest>& manifest);
    void __fromBundle(const runtime::Ref<AssetBundle>& bundle, const runtime::Ref<AssetManifest>& manifest);
    [[nodiscard]] static std::string __resolvePath(std::string path);

    void __assetLoaded(const Text& id);
    void load_onError(const std::string& id, const runtime::Value& message);
    void load_onProgress(const std::string& id, int32_t bytesLoaded, int32_t bytesTotal);
    void loadAudioBuffer_onComplete(const std::string& id, const runtime::Ref<media::AudioBuffer>& audioBuffer);
    void loadAudioBuffer_onError(const std::string& id, const runtime::Value& message);
    void loadBytes_onComplete(const std::string& id, const runtime::Ref<Bytes>& bytes);
    void loadFont_onComplete(const std::string& id, const runtime::Ref<text::Font>& font);
    void loadImage_onComplete(const std::string& id, const runtime::Ref<graphics::Image>& image);
    void loadText_onComplete(const std::string& id, const Text& text);

    // Whether `className` may be made for a manifest entry: only the generated embedded-asset
    // classes ("__ASSET__" names) that are registered.
    [[nodiscard]] static const runtime::ClassInfo* embeddedAssetClass(const std::string& className);
    // The registered asset-library class of that name, or null (an enumeration, an unknown name
    // or a class that is no asset library).
    [[nodiscard]] static const runtime::ClassInfo* libraryClass(const std::string& className);

    // A progress pair for listeners that take 32-bit counts: unchanged when both fit, otherwise
    // both scaled down by the same factor, so the fraction loaded stays what it is.
    [[nodiscard]] static std::pair<int32_t, int32_t> progressUnits(int64_t loaded, int64_t total);

    // The most a byte count written by name may hold (here or in a preloader): the largest whole
    // number a float keeps exactly, far past any real library, and far enough below 64 bits that
    // the counts' sums cannot overflow.
    static constexpr int64_t kMostBytes = int64_t{1} << 53;

    runtime::Ref<app::_Event_Void_Void> onChange;
    int32_t assetsLoaded = 0;
    int32_t assetsTotal = 0;
    // Size units; a library's sizes add up past what 32 bits hold, so the sums are 64-bit.
    int64_t bytesLoaded = 0;
    runtime::Nullable<std::map<std::string, int32_t>> bytesLoadedCache;
    int64_t bytesTotal = 0;
    std::map<std::string, runtime::Ref<media::AudioBuffer>> cachedAudioBuffers;
    std::map<std::string, runtime::Ref<Bytes>> cachedBytes;
    std::map<std::string, runtime::Ref<text::Font>> cachedFonts;
    std::map<std::string, runtime::Ref<graphics::Image>> cachedImages;
    std::map<std::string, Text> cachedText;
    // A null entry stands for a class name that names no embedded asset class.
    std::map<std::string, const runtime::ClassInfo*> classTypes;
    bool loaded = false;
    std::map<std::string, std::vector<std::string>> pathGroups;
    std::map<std::string, std::string> paths;
    std::map<std::string, bool> preload;
    runtime::Ref<app::Promise_wren_utils_AssetLibrary> promise;
    std::map<std::string, int32_t> sizes;
    std::map<std::string, Text> types;

private:
    // A new instance of the id's embedded class; null for a null class.
    [[nodiscard]] runtime::Value embeddedInstance(const std::string& id) const;
    // Starts the loading operation of one preloaded id; false for a kind that is not preloaded.
    bool startPreload(const std::string& id, const std::string& kind);
};

}  // namespace wren::utils

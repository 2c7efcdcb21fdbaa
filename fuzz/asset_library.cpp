// An asset library's "library.json" text, or a bundle archive (which may hold one) -> an asset
// library, with every listed asset asked for: a library, or null or the reader's error for a
// malformed one, never anything else. Nothing is read from disk: a library from a manifest is
// only asked what it knows without loading.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/AssetManifest.h"
#include "wren/utils/Bytes.h"
#include "wren/utils/Log.h"

namespace {

using wren::utils::AssetLibrary;

void askFromBundle(AssetLibrary& library) {
    std::vector<std::pair<std::string, AssetLibrary::Text>> entries(library.types.begin(), library.types.end());
    for (const auto& [id, type] : entries) {
        (void)library.exists(id, type);
        (void)library.isLocal(id, type);
        if (library.cachedText.contains(id)) (void)library.getText(id);
        if (library.cachedBytes.contains(id)) {
            if (auto bytes = library.getBytes(id)) fuzzsupport::require(bytes->availableLength() >= 0, "a length");
        }
        if (library.cachedImages.contains(id)) (void)library.getImage(id);
        if (library.cachedFonts.contains(id)) (void)library.getFont(id);
        if (library.cachedAudioBuffers.contains(id)) (void)library.getAudioBuffer(id);
    }
}

void askFromManifest(AssetLibrary& library) {
    std::vector<std::pair<std::string, AssetLibrary::Text>> entries(library.types.begin(), library.types.end());
    for (const auto& [id, type] : entries) {
        (void)library.exists(id, type);
        (void)library.exists(id, std::nullopt);
        (void)library.isLocal(id, type);
        (void)library.getPath(id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (wren::utils::Log::level = 0, true);
    (void)quiet;
    FuzzedDataProvider in(data, size);
    const bool bundle = in.ConsumeBool();
    const std::string rest = in.ConsumeRemainingBytesAsString();
    try {
        if (bundle) {
            auto archive = wren::utils::AssetBundle::fromBytes(wren::utils::Bytes::ofString(rest));
            if (!archive) return 0;
            if (auto library = AssetLibrary::fromBundle(archive)) askFromBundle(*library);
        } else {
            auto manifest = wren::utils::AssetManifest::parse(rest, std::string("assets/lib"));
            if (!manifest) return 0;
            if (auto library = AssetLibrary::fromManifest(manifest)) askFromManifest(*library);
        }
    } catch (const runtime::Exception&) {
    }
    return 0;
}

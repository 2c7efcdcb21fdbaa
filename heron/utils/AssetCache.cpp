#include "heron/utils/AssetCache.h"

#include "heron/display/BitmapData.h"
#include "heron/media/Sound.h"
#include "wren/text/Font.h"
#include "wren/utils/AssetCache.h"
#include "wren/utils/Assets.h"

namespace heron::utils {

runtime::Ref<display::BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    auto it = bitmapData.find(id);
    return it == bitmapData.end() ? nullptr : it->second;
}

runtime::Ref<wren::text::Font> AssetCache::getFont(const std::string& id) const {
    auto it = font.find(id);
    return it == font.end() ? nullptr : it->second;
}

runtime::Ref<media::Sound> AssetCache::getSound(const std::string& id) const {
    auto it = sound.find(id);
    return it == sound.end() ? nullptr : it->second;
}

bool AssetCache::removeBitmapData(const std::string& id) {
    if (wren::utils::Assets::cache) wren::utils::Assets::cache->image.erase(id);
    return bitmapData.erase(id) != 0;
}

}  // namespace heron::utils

RUNTIME_REGISTER_CLASS(heron::utils::AssetCache, "heron.utils.AssetCache", heron::utils::IAssetCache) {
    using heron::utils::AssetCache;
    c.field("bitmapData", &AssetCache::bitmapData)
        .field("font", &AssetCache::font)
        .field("sound", &AssetCache::sound)
        .field("__enabled", &AssetCache::__enabled);
    c.property("enabled", &AssetCache::get_enabled, nullptr);
    c.inherits({"get_enabled", "getBitmapData", "getFont", "getSound", "hasBitmapData", "hasFont", "hasSound", "setBitmapData",
                "setFont", "setSound", "removeBitmapData"});
}

// The display layer's cache of converted assets: bitmap data, fonts and sounds under the
// identifiers their getters were called with (no normalisation: "default:x" and "x" are two
// keys). It only grows, except that bitmap data can be removed together with the application
// layer's cached image.
#pragma once

#include <map>
#include <string>

#include "heron/utils/IAssetCache.h"

namespace heron::utils {

class AssetCache : public IAssetCache {
    RUNTIME_CLASS(AssetCache);

    AssetCache() = default;

    [[nodiscard]] bool get_enabled() const override { return __enabled; }
    [[nodiscard]] runtime::Ref<display::BitmapData> getBitmapData(const std::string& id) const override;
    [[nodiscard]] runtime::Ref<wren::text::Font> getFont(const std::string& id) const override;
    [[nodiscard]] runtime::Ref<media::Sound> getSound(const std::string& id) const override;
    [[nodiscard]] bool hasBitmapData(const std::string& id) const override { return bitmapData.count(id) != 0; }
    [[nodiscard]] bool hasFont(const std::string& id) const override { return font.count(id) != 0; }
    [[nodiscard]] bool hasSound(const std::string& id) const override { return sound.count(id) != 0; }
    // Also drops the application layer's cached image of `id`; true when this cache had `id`.
    bool removeBitmapData(const std::string& id) override;
    void setBitmapData(const std::string& id, const runtime::Ref<display::BitmapData>& value) override { bitmapData[id] = value; }
    void setFont(const std::string& id, const runtime::Ref<wren::text::Font>& value) override { font[id] = value; }
    void setSound(const std::string& id, const runtime::Ref<media::Sound>& value) override { sound[id] = value; }

    std::map<std::string, runtime::Ref<display::BitmapData>> bitmapData;
    std::map<std::string, runtime::Ref<wren::text::Font>> font;
    std::map<std::string, runtime::Ref<media::Sound>> sound;
    bool __enabled = true;
};

}  // namespace heron::utils

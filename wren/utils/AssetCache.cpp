#include "wren/utils/AssetCache.h"

#include "runtime/ClassInfo.h"


namespace wren::utils {

namespace {
namespace asset_cache_detail {

template <class M>
runtime::Value mapValue(const M& map) {
    runtime::Value out = runtime::Value::object();
    for (const auto& [key, value] : map) out.setField(key, runtime::Value(value));
    return out;
}

}  // namespace asset_cache_detail
}  // namespace

RUNTIME_REGISTER_CLASS(AssetCache, "wren.utils.AssetCache", runtime::Object) {
    using asset_cache_detail::mapValue;
    c.field("audio", [](AssetCache& a) { return mapValue(a.audio); });
    c.field("enabled", &AssetCache::enabled);
    c.field("image", [](AssetCache& a) { return mapValue(a.image); });
    c.field("font", [](AssetCache& a) { return mapValue(a.font); });
    c.field("version", &AssetCache::version);
    c.method("exists", 2, [](AssetCache& a, runtime::Args args) {
        return runtime::Value(a.exists(runtime::arg<std::string>(args, 0), runtime::arg<std::optional<std::string>>(args, 1)));
    });
    c.method("set", 3, [](AssetCache& a, runtime::Args args) {
        a.set(runtime::arg<std::string>(args, 0), runtime::arg<std::optional<std::string>>(args, 1),
              runtime::arg<runtime::Value>(args, 2));
        return runtime::Value();
    });
}

bool AssetCache::exists(const std::string& id, const std::optional<std::string>& type) const {
    if ((!type || *type == "IMAGE") && image.contains(id)) return true;
    if ((!type || *type == "FONT") && font.contains(id)) return true;
    if (!type || *type == "SOUND" || *type == "MUSIC") return audio.contains(id);
    return false;
}

void AssetCache::set(const std::string& id, const std::optional<std::string>& type, const runtime::Value& asset) {
    if (type == "FONT") {
        font[id] = asset;
    } else if (type == "IMAGE") {
        auto picture = asset.as<graphics::Image>();
        if (!picture) throw runtime::Exception("Cannot cache non-Image asset: " + asset.toString() + " as Image");
        image[id] = picture;
    } else if (type == "MUSIC" || type == "SOUND") {
        auto sound = asset.as<media::AudioBuffer>();
        if (!sound) throw runtime::Exception("Cannot cache non-AudioBuffer asset: " + asset.toString() + " as AudioBuffer");
        audio[id] = sound;
    } else {
        throw runtime::Exception((type ? *type : std::string("null")) + " assets are not cachable");
    }
}

}  // namespace wren::utils

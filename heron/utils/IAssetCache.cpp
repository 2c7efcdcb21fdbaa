#include "heron/utils/IAssetCache.h"

#include "heron/display/BitmapData.h"
#include "heron/media/Sound.h"
#include "runtime/ClassInfo.h"
#include "wren/text/Font.h"

RUNTIME_REGISTER_CLASS(heron::utils::IAssetCache, "heron.utils.IAssetCache", runtime::Object) {
    using heron::utils::IAssetCache;
    c.property("enabled", &IAssetCache::get_enabled, nullptr);
    c.method("get_enabled", &IAssetCache::get_enabled)
        .method("getBitmapData", &IAssetCache::getBitmapData)
        .method("getFont", &IAssetCache::getFont)
        .method("getSound", &IAssetCache::getSound)
        .method("hasBitmapData", &IAssetCache::hasBitmapData)
        .method("hasFont", &IAssetCache::hasFont)
        .method("hasSound", &IAssetCache::hasSound)
        .method("removeBitmapData", &IAssetCache::removeBitmapData)
        .method("setBitmapData", &IAssetCache::setBitmapData)
        .method("setFont", &IAssetCache::setFont)
        .method("setSound", &IAssetCache::setSound);
}

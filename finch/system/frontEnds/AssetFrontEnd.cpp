#include "finch/system/frontEnds/AssetFrontEnd.h"

#include "finch/FinG.h"
#include "finch/system/debug/log/LogStyle.h"
#include "heron/display/BitmapData.h"
#include "heron/media/Sound.h"
#include "heron/utils/Assets.h"
#include "heron/utils/ByteArrayData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"
#include "wren/text/Font.h"

namespace finch::system::frontEnds {

using _AssetFrontEnd::FinAssetType_Impl_;
using heron::utils::Assets;

AssetFrontEnd::AssetFrontEnd() {
    // Bound to this front end without keeping it alive: it holds its own functions.
    runtime::Weak<AssetFrontEnd> self(this);
    getAssetUnsafe = [self](const std::string& id, FinAssetType type, bool useCache) {
        runtime::Ref<AssetFrontEnd> alive = self.lock();
        return alive ? alive->getHeronAssetUnsafe(id, type, useCache) : runtime::Value();
    };
    exists = [](const std::string& id, FinAssetType type) { return Assets::exists(id, FinAssetType_Impl_::toHeronType(type)); };
    isLocal = [](const std::string& id, FinAssetType type, bool useCache) {
        return Assets::isLocal(id, FinAssetType_Impl_::toHeronType(type), useCache);
    };
}

runtime::Value AssetFrontEnd::getHeronAssetUnsafe(const std::string& id, const FinAssetType& type, bool useCache) const {
    if (!type) return runtime::Value();
    if (*type == "binary") return runtime::Value(Assets::getBytes(id));
    if (*type == "font") return runtime::Value(Assets::getFont(id, useCache));
    if (*type == "image") return runtime::Value(Assets::getBitmapData(id, useCache));
    if (*type == "sound") return runtime::Value(Assets::getSound(id, useCache));
    if (*type == "text") return runtime::toValue(Assets::getText(id));
    return runtime::Value();
}

runtime::Value AssetFrontEnd::getAsset(const std::string& id, const FinAssetType& type, bool useCache,
                                       debug::log::LogStyle* logStyle) const {
    const bool found = exists(id, type);
    if (found && isLocal(id, type, true)) return getAssetUnsafe(id, type, useCache);
    debug::log::LogStyle* style = logStyle ? logStyle : debug::log::LogStyle::ERROR.get();
    const std::string kind = type ? *type : "null";
    const std::string text = found ? kind + " asset \"" + id + "\" exists, but only asynchronously"
                                   : "Could not find a " + kind + " asset with ID '" + id + "'.";
    FinG::log->advanced(runtime::Value(text), style, false, wren::utils::PosInfos("finch.system.frontEnds.AssetFrontEnd", "getAsset"));
    return runtime::Value();
}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::AssetFrontEnd, "finch.system.frontEnds.AssetFrontEnd", runtime::Object) {
    using finch::system::frontEnds::AssetFrontEnd;
    using runtime::Args;
    using runtime::Value;
    using Type = std::optional<std::string>;
    c.field("getAssetUnsafe", &AssetFrontEnd::getAssetUnsafe).field("exists", &AssetFrontEnd::exists);
    c.field("isLocal", &AssetFrontEnd::isLocal);
    c.method("getHeronAssetUnsafe", 3, [](AssetFrontEnd& self, Args a) {
        return self.getHeronAssetUnsafe(runtime::arg<std::string>(a, 0), runtime::arg<Type>(a, 1), runtime::argOr(a, 2, true));
    });
    c.method("getAsset", 4, [](AssetFrontEnd& self, Args a) {
        return self.getAsset(runtime::arg<std::string>(a, 0), runtime::arg<Type>(a, 1), runtime::argOr(a, 2, true),
                             runtime::argOr<runtime::Ref<finch::system::debug::log::LogStyle>>(a, 3, nullptr).get());
    });
}

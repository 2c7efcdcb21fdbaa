#include "finch/system/frontEnds/_AssetFrontEnd/FinAssetType.h"

#include "runtime/ClassInfo.h"

namespace finch::system::frontEnds::_AssetFrontEnd {

std::optional<std::string> FinAssetType_Impl_::toHeronType(const FinAssetType& type) {
    if (!type) return std::nullopt;
    if (*type == "binary") return "BINARY";
    if (*type == "font") return "FONT";
    if (*type == "image") return "IMAGE";
    if (*type == "sound") return "SOUND";
    if (*type == "text") return "TEXT";
    return std::nullopt;
}

}  // namespace finch::system::frontEnds::_AssetFrontEnd

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::_AssetFrontEnd::FinAssetType_Impl_,
                       "finch.system.frontEnds._AssetFrontEnd.FinAssetType_Impl_", runtime::Object) {
    using finch::system::frontEnds::_AssetFrontEnd::FinAssetType_Impl_;
    c.staticMethod("toHeronType", 1, [](runtime::Args a) {
        return runtime::toValue(FinAssetType_Impl_::toHeronType(runtime::arg<std::optional<std::string>>(a, 0)));
    });
}

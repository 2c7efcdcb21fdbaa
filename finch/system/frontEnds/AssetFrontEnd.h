// The framework's only way to the asset store. Whether an asset exists, whether it can be had at
// once, and the fetch itself are replaceable functions, so a game may serve assets from elsewhere
// and every framework caller follows; `getAsset` also says why it has nothing to return.
#pragma once

#include <string>

#include "finch/system/frontEnds/_AssetFrontEnd/FinAssetType.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::system::debug::log {
class LogStyle;
}

namespace finch::system::frontEnds {

class AssetFrontEnd : public runtime::Object {
    RUNTIME_CLASS(AssetFrontEnd);
    using FinAssetType = _AssetFrontEnd::FinAssetType;

    AssetFrontEnd();

    // Null when there is none; never logs.
    [[nodiscard]] runtime::Value getHeronAssetUnsafe(const std::string& id, const FinAssetType& type, bool useCache = true) const;
    // Null after logging, in `logStyle` or the error style, that the asset is missing or can only
    // be had asynchronously.
    [[nodiscard]] runtime::Value getAsset(const std::string& id, const FinAssetType& type, bool useCache = true,
                                          debug::log::LogStyle* logStyle = nullptr) const;

    // Replaceable; never null.
    runtime::Function<runtime::Value(const std::string&, FinAssetType, bool)> getAssetUnsafe;
    runtime::Function<bool(const std::string&, FinAssetType)> exists;
    runtime::Function<bool(const std::string&, FinAssetType, bool)> isLocal;
};

}  // namespace finch::system::frontEnds

// The framework's asset kinds ("binary", "font", "image", "sound", "text") and their names in the
// display layer's asset store. Kinds compare exactly: "Sound" is no kind.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::system::frontEnds::_AssetFrontEnd {

using FinAssetType = std::optional<std::string>;

class FinAssetType_Impl_ : public runtime::Object {
    RUNTIME_CLASS(FinAssetType_Impl_);
    FinAssetType_Impl_() = delete;

    // Null for any other string and for null.
    [[nodiscard]] static std::optional<std::string> toHeronType(const FinAssetType& type);
};

}  // namespace finch::system::frontEnds::_AssetFrontEnd

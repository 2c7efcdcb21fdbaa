// The operations of a shaping language: one named by a string, or the default.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "wren/text/harfbuzz/HBLanguage.h"

namespace wren::text::harfbuzz::_HBLanguage {

class HBLanguage_Impl_ : public runtime::Object {
    RUNTIME_CLASS(HBLanguage_Impl_);

    HBLanguage_Impl_() = delete;

    [[nodiscard]] static HBLanguage _new(const std::optional<std::string>& language = std::nullopt);
};

}  // namespace wren::text::harfbuzz::_HBLanguage

// A character format for part of a framework text: the display layer's format (colour, bold,
// italic, underline) plus the colour its border copies take there.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::text {
class TextFormat;
}

namespace finch::text {

class FinTextFormat : public runtime::Object {
    RUNTIME_CLASS(FinTextFormat);

    // A missing border colour is transparent black.
    explicit FinTextFormat(std::optional<int32_t> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                           std::optional<bool> italic = std::nullopt, std::optional<uint32_t> borderColor = std::nullopt,
                           std::optional<bool> underline = std::nullopt);
    ~FinTextFormat() override;

    uint32_t borderColor = 0;
    runtime::Ref<heron::text::TextFormat> format;
};

}  // namespace finch::text

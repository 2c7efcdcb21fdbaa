// One format applied to the characters [start, end) of a text field's text. The format is held,
// not copied: ranges, the field and layout groups may share one format object.
#pragma once

#include <cstdint>

#include "heron/text/TextFormat.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::text::_internal {

class TextFormatRange : public runtime::Object {
    RUNTIME_CLASS(TextFormatRange);

    TextFormatRange(runtime::Ref<TextFormat> format, int32_t start, int32_t end)
        : format(std::move(format)), start(start), end(end) {}

    runtime::Ref<TextFormat> format;
    int32_t start = 0;
    int32_t end = 0;
};

}  // namespace heron::text::_internal

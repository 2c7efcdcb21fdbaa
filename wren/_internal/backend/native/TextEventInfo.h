// The reusable record of text events: 0 input, 1 edit (composition); `id` is not taken by the constructor. The native library writes each event into it by field name
// (converted to the field's type, an unknown name refused with "Invalid field:"), then calls the
// handler, which reads it. One record lives as long as the application backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace wren::_internal::backend::native {

class TextEventInfo : public runtime::Object {
    RUNTIME_CLASS(TextEventInfo);

    TextEventInfo(int32_t type = 0, int32_t windowID = 0, std::optional<std::string> text = std::nullopt, int32_t start = 0, int32_t length = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<TextEventInfo> clone() const;

    int32_t type = 0;
    int32_t windowID = 0;
    runtime::Nullable<std::string> text;
    int32_t start = 0;
    int32_t length = 0;
    int32_t id = 0;
};

}  // namespace wren::_internal::backend::native

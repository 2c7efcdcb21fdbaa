// The reusable record of text events: 0 input, 1 edit (composition); `id` is not taken by the constructor. The native library writes each event into it by field
// name, then calls the handler, which reads it; one record lives as long as the application backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/NativeEntry.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::_internal::backend::native {

class TextEventInfo : public runtime::Object, public runtime::native::NamedFields {
public:
    TextEventInfo(int32_t type = 0, int32_t windowID = 0, std::optional<std::string> text = std::nullopt, int32_t start = 0, int32_t length = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<TextEventInfo> clone() const;

    // By-name access: numbers are converted to the field's type (floats truncate toward zero into
    // integer fields, booleans give 0 or 1); an unknown name throws "Invalid field:" and the name.
    void setField(std::string_view name, const runtime::Value& value) override;
    [[nodiscard]] runtime::Value field(std::string_view name) const override;

    int32_t type = 0;
    int32_t windowID = 0;
    std::optional<std::string> text;
    int32_t start = 0;
    int32_t length = 0;
    int32_t id = 0;
};

}  // namespace wren::_internal::backend::native

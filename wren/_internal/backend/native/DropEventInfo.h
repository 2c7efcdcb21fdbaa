// The reusable record of files dropped on a window. The native library writes each event into it by field name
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

class DropEventInfo : public runtime::Object {
    RUNTIME_CLASS(DropEventInfo);

    DropEventInfo(int32_t type = 0, std::optional<std::string> file = std::nullopt);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<DropEventInfo> clone() const;

    int32_t type = 0;
    runtime::Nullable<std::string> file;
};

}  // namespace wren::_internal::backend::native

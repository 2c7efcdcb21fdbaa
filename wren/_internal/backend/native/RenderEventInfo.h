// The reusable record of render events: 0 render, 1 context lost, 2 context restored. The native library writes each event into it by field name
// (converted to the field's type, an unknown name refused with "Invalid field:"), then calls the
// handler, which reads it. One record lives as long as the application backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace wren::_internal::backend::native {

class RenderEventInfo : public runtime::Object {
    RUNTIME_CLASS(RenderEventInfo);

    explicit RenderEventInfo(int32_t type = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<RenderEventInfo> clone() const;

    int32_t type = 0;
};

}  // namespace wren::_internal::backend::native

// The reusable record of application events: type 0 is an update, with the milliseconds since the previous one. The native library writes each event into it by field name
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

class ApplicationEventInfo : public runtime::Object {
    RUNTIME_CLASS(ApplicationEventInfo);

    ApplicationEventInfo(int32_t type = 0, int32_t deltaTime = 0);

    // A new record made by the constructor from this one's values.
    [[nodiscard]] runtime::Ref<ApplicationEventInfo> clone() const;

    int32_t type = 0;
    int32_t deltaTime = 0;
};

}  // namespace wren::_internal::backend::native

// Display-layer cursor names ("arrow", "button", "ibeam", ...) as application-layer cursors.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "wren/ui/MouseCursor.h"

namespace heron::ui::_MouseCursor {

class MouseCursor_Impl_ : public runtime::Object {
    RUNTIME_CLASS(MouseCursor_Impl_);

    MouseCursor_Impl_() = default;

    // DEFAULT for "auto", null and any name outside the table.
    [[nodiscard]] static wren::ui::MouseCursor toWrenCursor(const std::optional<std::string>& name);
    // The cursor a name fixes; none for "auto", null and unknown names.
    [[nodiscard]] static std::optional<wren::ui::MouseCursor> fixedCursor_(const std::optional<std::string>& name);
};

}  // namespace heron::ui::_MouseCursor

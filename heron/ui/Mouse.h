// The display layer's pointer: the chosen cursor name and whether the pointer is hidden, pushed
// to every window of the running application. While the name is "auto" and the pointer shows,
// the stage picks the cursor itself on mouse events.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"

namespace heron::ui {

class Mouse : public runtime::Object {
    RUNTIME_CLASS(Mouse);

    Mouse() = default;

    static void hide();
    static void show();
    // A null name stores "auto"; a name of the table applies its cursor unless hidden.
    static std::optional<std::string> set_cursor(const std::optional<std::string>& value);

    static runtime::Nullable<std::string> __cursor;
    static bool __hidden;
};

}  // namespace heron::ui

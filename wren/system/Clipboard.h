// The process-wide clipboard: a cached copy of the system clipboard's text, refreshed on every
// native clipboard event and written through to the system; onUpdate fires whenever the cached
// text changes.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"

namespace wren::system {

class Clipboard : public runtime::Object {
    RUNTIME_CLASS(Clipboard);

    Clipboard() = delete;

    // Fills the cache from the system clipboard on first use.
    [[nodiscard]] static std::optional<std::string> get_text();
    static std::optional<std::string> set_text(const std::optional<std::string>& value);
    // Re-reads the system clipboard; dispatches onUpdate when the text changed.
    static void __update();

    static runtime::Ref<app::_Event_Void_Void> onUpdate;
    static runtime::Nullable<std::string> _text;
    static bool __updated;
};

}  // namespace wren::system

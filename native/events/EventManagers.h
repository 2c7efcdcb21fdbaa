// The handlers that the program registers for each kind of native event, with the record it hands
// over for that kind. An event is delivered by writing its values into the record by field name,
// then calling the handler without arguments.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "runtime/Value.h"

namespace native::events {

enum class EventKind : size_t {
    Application,
    Clipboard,
    Drop,
    Gamepad,
    Joystick,
    Key,
    Mouse,
    Render,
    Text,
    Touch,
    Window,
    Count
};

// Stores the handler and record of a kind; a later registration replaces the earlier one.
void registerManager(EventKind kind, const runtime::Value& handler, const runtime::Value& record);
[[nodiscard]] bool hasManager(EventKind kind);
// Forgets every registration (the program's records and handlers are released).
void clearManagers();

using Field = std::pair<std::string_view, runtime::Value>;
// Writes the fields in the order given, then calls the handler; nothing happens when no handler
// is registered for the kind.
void deliver(EventKind kind, std::initializer_list<Field> fields);

}  // namespace native::events

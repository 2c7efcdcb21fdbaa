#include "native/events/EventManagers.h"

#include <array>

#include "runtime/NativeEntry.h"

namespace native::events {

namespace {
namespace event_managers_detail {

struct Manager {
    runtime::Value handler;
    runtime::Value record;
};

std::array<Manager, static_cast<size_t>(EventKind::Count)>& managers() {
    static std::array<Manager, static_cast<size_t>(EventKind::Count)> table;
    return table;
}

template <EventKind K>
void registerKind(const runtime::Value& handler, const runtime::Value& record) {
    registerManager(K, handler, record);
}

NATIVE_ENTRY(wren_application_event_manager_register, registerKind<EventKind::Application>);
NATIVE_ENTRY(wren_clipboard_event_manager_register, registerKind<EventKind::Clipboard>);
NATIVE_ENTRY(wren_drop_event_manager_register, registerKind<EventKind::Drop>);
NATIVE_ENTRY(wren_gamepad_event_manager_register, registerKind<EventKind::Gamepad>);
NATIVE_ENTRY(wren_joystick_event_manager_register, registerKind<EventKind::Joystick>);
NATIVE_ENTRY(wren_key_event_manager_register, registerKind<EventKind::Key>);
NATIVE_ENTRY(wren_mouse_event_manager_register, registerKind<EventKind::Mouse>);
NATIVE_ENTRY(wren_render_event_manager_register, registerKind<EventKind::Render>);
NATIVE_ENTRY(wren_text_event_manager_register, registerKind<EventKind::Text>);
NATIVE_ENTRY(wren_touch_event_manager_register, registerKind<EventKind::Touch>);
NATIVE_ENTRY(wren_window_event_manager_register, registerKind<EventKind::Window>);

}  // namespace event_managers_detail
}  // namespace

void registerManager(EventKind kind, const runtime::Value& handler, const runtime::Value& record) {
    event_managers_detail::managers()[static_cast<size_t>(kind)] = {handler, record};
}

bool hasManager(EventKind kind) {
    const auto& m = event_managers_detail::managers()[static_cast<size_t>(kind)];
    return !m.handler.isNull() && !m.record.isNull();
}

void clearManagers() {
    for (auto& m : event_managers_detail::managers()) m = {};
}

void deliver(EventKind kind, std::initializer_list<Field> fields) {
    if (!hasManager(kind)) return;
    // Copies keep the handler and record alive even if the handler registers another.
    auto manager = event_managers_detail::managers()[static_cast<size_t>(kind)];
    for (const auto& [name, value] : fields) runtime::native::allocField(manager.record, name, value);
    manager.handler.call();
}

}  // namespace native::events

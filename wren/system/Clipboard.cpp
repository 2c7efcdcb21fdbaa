#include "wren/system/Clipboard.h"

#include "runtime/Nullable.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::system {

using N = _internal::backend::native::NativeCFFI;

runtime::Ref<app::_Event_Void_Void> Clipboard::onUpdate = runtime::make<app::_Event_Void_Void>();
runtime::Nullable<std::string> Clipboard::_text;
bool Clipboard::__updated = false;

RUNTIME_REGISTER_CLASS(Clipboard, "wren.system.Clipboard", runtime::Object) {
    c.staticField("onUpdate", &Clipboard::onUpdate)
        .staticField("_text", &Clipboard::_text)
        .staticField("__updated", &Clipboard::__updated)
        .staticField(
            "text", [] { return runtime::toValue(Clipboard::get_text()); },
            [](const runtime::Value& v) { Clipboard::set_text(runtime::fromValue<std::optional<std::string>>(v)); })
        .staticMethod("__update", &Clipboard::__update)
        .staticMethod("get_text", &Clipboard::get_text)
        .staticMethod("set_text", &Clipboard::set_text);
}

std::optional<std::string> Clipboard::get_text() {
    if (!__updated) __update();
    return _text;
}

std::optional<std::string> Clipboard::set_text(const std::optional<std::string>& value) {
    const auto last = _text;
    _text = value;
    N::wren_clipboard_set_text(value.value_or(std::string()));
    if (_text != last) onUpdate->dispatch();
    return value;
}

void Clipboard::__update() {
    const auto last = _text;
    const runtime::Value text = N::wren_clipboard_get_text();
    _text = text.isNull() ? std::nullopt : std::optional<std::string>(text.toString());
    __updated = true;
    if (_text != last) onUpdate->dispatch();
}

}  // namespace wren::system

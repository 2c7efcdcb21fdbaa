#include "finch/system/debug/log/LogStyle.h"

#include "runtime/ClassInfo.h"

namespace finch::system::debug::log {

LogStyle::LogStyle(std::optional<std::string> prefix, std::optional<std::string> color, int32_t size, bool bold,
                   bool italic, bool underlined, std::optional<std::string> errorSound, bool openConsole,
                   runtime::Function<void()> callbackFunction, const util::_FinSignal::FinSignal2::Listener& onLogListener,
                   bool throwException)
    : prefix(prefix ? std::move(*prefix) : std::string()),
      color(color ? std::move(*color) : std::string("FFFFFF")),
      size(size),
      bold(bold),
      italic(italic),
      underlined(underlined),
      errorSound(std::move(errorSound)),
      openConsole(openConsole),
      callbackFunction(std::move(callbackFunction)),
      onLog(runtime::make<util::_FinSignal::FinSignal2>()) {
    if (onLogListener) onLog->add(onLogListener);
    this->throwException = throwException;
}

std::string LogStyle::toLogString(const std::vector<runtime::Value>& data) const {
    std::string text = prefix;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0) text += ' ';
        const std::string item = data[i].isNull() ? std::string("null") : data[i].toString();
        for (const char ch : item) {
            switch (ch) {
                case '&': text += "&amp;"; break;
                case '<': text += "&lt;"; break;
                case '>': text += "&gt;"; break;
                default: text += ch;
            }
        }
    }
    return text;
}

runtime::Ref<LogStyle> LogStyle::NORMAL = runtime::make<LogStyle>();
runtime::Ref<LogStyle> LogStyle::WARNING =
    runtime::make<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, "finch/sounds/beep", true);
runtime::Ref<LogStyle> LogStyle::ERROR =
    runtime::make<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, "finch/sounds/beep", true);
runtime::Ref<LogStyle> LogStyle::NOTICE = runtime::make<LogStyle>("[NOTICE] ", "5CF878", 12, false, false, false);

}  // namespace finch::system::debug::log

RUNTIME_REGISTER_CLASS(finch::system::debug::log::LogStyle, "finch.system.debug.log.LogStyle", runtime::Object) {
    using finch::system::debug::log::LogStyle;
    using runtime::Args;
    using runtime::Value;
    c.constructor([](Args a) {
        return runtime::make<LogStyle>(runtime::arg<std::optional<std::string>>(a, 0), runtime::arg<std::optional<std::string>>(a, 1),
                                       runtime::argOr(a, 2, 12), runtime::argOr(a, 3, false), runtime::argOr(a, 4, false),
                                       runtime::argOr(a, 5, false), runtime::arg<std::optional<std::string>>(a, 6),
                                       runtime::argOr(a, 7, false), runtime::arg<runtime::Function<void()>>(a, 8),
                                       runtime::arg<finch::util::_FinSignal::FinSignal2::Listener>(a, 9),
                                       runtime::argOr(a, 10, false));
    });
    c.field("prefix", &LogStyle::prefix).field("color", &LogStyle::color).field("size", &LogStyle::size);
    c.field("bold", &LogStyle::bold).field("italic", &LogStyle::italic).field("underlined", &LogStyle::underlined);
    c.field("errorSound", &LogStyle::errorSound).field("openConsole", &LogStyle::openConsole);
    c.field("callbackFunction", &LogStyle::callbackFunction).field("onLog", &LogStyle::onLog);
    c.field("throwException", &LogStyle::throwException);
    c.method("toLogString", 1, [](LogStyle& self, Args a) {
        const Value data = runtime::arg<Value>(a, 0);
        const runtime::Array* array = data.asArray();
        return Value(self.toLogString(array ? array->items : std::vector<Value>{}));
    });
    c.staticField("NORMAL", &LogStyle::NORMAL).staticField("WARNING", &LogStyle::WARNING);
    c.staticField("ERROR", &LogStyle::ERROR).staticField("NOTICE", &LogStyle::NOTICE);
}

// How a log entry is to be presented, whether it is thrown, and who hears of it. The presentation
// fields are carried for a log viewer; only `prefix`, `onLog` and `throwException` act here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::system::debug::log {

class LogStyle : public runtime::Object {
    RUNTIME_CLASS(LogStyle);

    // Null prefix and colour take the defaults; a non-null `onLogListener` is added to `onLog`.
    explicit LogStyle(std::optional<std::string> prefix = std::nullopt, std::optional<std::string> color = std::nullopt,
                      int32_t size = 12, bool bold = false, bool italic = false, bool underlined = false,
                      std::optional<std::string> errorSound = std::nullopt, bool openConsole = false,
                      runtime::Function<void()> callbackFunction = nullptr,
                      const util::_FinSignal::FinSignal2::Listener& onLogListener = nullptr, bool throwException = false);

    // The prefix, then the items' text forms ("null" for null) with "&", "<" and ">" escaped for
    // markup, separated by single spaces.
    [[nodiscard]] std::string toLogString(const std::vector<runtime::Value>& data) const;

    std::string prefix;
    std::string color = "FFFFFF";
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    runtime::Nullable<std::string> errorSound;
    bool openConsole = false;
    runtime::Function<void()> callbackFunction;
    // With the entry's data as given and its call-position record.
    runtime::Ref<util::_FinSignal::FinSignal2> onLog;
    bool throwException = false;

    static runtime::Ref<LogStyle> NORMAL;
    static runtime::Ref<LogStyle> WARNING;
    static runtime::Ref<LogStyle> ERROR;
    static runtime::Ref<LogStyle> NOTICE;
};

}  // namespace finch::system::debug::log

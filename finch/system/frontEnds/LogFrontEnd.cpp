#include "finch/system/frontEnds/LogFrontEnd.h"

#include "finch/system/debug/log/LogStyle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::system::frontEnds {

using debug::log::LogStyle;

LogFrontEnd::LogFrontEnd() = default;

runtime::Value LogFrontEnd::positionRecord(const wren::utils::PosInfos& position) {
    runtime::Value record = runtime::Value::object();
    runtime::DynamicObject* fields = record.asAnonymous();
    fields->set("fileName", runtime::Value(position.fileName));
    fields->set("lineNumber", runtime::Value(position.lineNumber));
    fields->set("className", runtime::Value(position.className));
    fields->set("methodName", runtime::Value(position.methodName));
    return record;
}

namespace {

void alert(const std::vector<runtime::Value>& entry, const runtime::Value& position, bool error) {
    std::string text;
    for (size_t i = 0; i < entry.size(); ++i) {
        if (i > 0) text += ' ';
        text += entry[i].isNull() ? std::string("null") : entry[i].toString();
    }
    const auto field = [&](const char* name) {
        const runtime::Value value = position.isAnonymous() ? position.field(name) : runtime::Value();
        return value.isString() ? value.asString() : std::string();
    };
    const std::string className = field("className");
    const std::string methodName = field("methodName");
    wren::utils::Log::alert(runtime::Value(text), wren::utils::PosInfos(className, methodName), error);
}

}  // namespace

void LogFrontEnd::advanced(const runtime::Value& data, LogStyle* style, bool fireOnce,
                           const wren::utils::PosInfos& position) {
    advancedWithRecord(data, style, fireOnce, positionRecord(position));
}

void LogFrontEnd::advancedWithRecord(const runtime::Value& data, LogStyle* style, bool /*fireOnce*/,
                                     const runtime::Value& position) {
    runtime::Ref<LogStyle> chosen(style ? style : LogStyle::NORMAL.get());
    std::vector<runtime::Value> entry;
    if (const runtime::Array* array = data.asArray()) entry = array->items;
    else entry.push_back(data);
    chosen->onLog->dispatch2(data, position);
    // Nothing in the game listens by default, and a release build has no log viewer: without
    // this a warning or an error (a broken map, a save that failed) would reach nobody.
    if (chosen == LogStyle::WARNING || chosen == LogStyle::ERROR) alert(entry, position, chosen == LogStyle::ERROR);
    if (chosen->throwException) throw runtime::Exception(chosen->toLogString(entry));
}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::LogFrontEnd, "finch.system.frontEnds.LogFrontEnd", runtime::Object) {
    using finch::system::frontEnds::LogFrontEnd;
    using runtime::Args;
    using runtime::Value;
    c.field("_standardTraceFunction", &LogFrontEnd::_standardTraceFunction);
    c.method("advanced", 4, [](LogFrontEnd& self, Args a) {
        self.advancedWithRecord(runtime::arg<Value>(a, 0),
                                runtime::argOr<runtime::Ref<finch::system::debug::log::LogStyle>>(a, 1, nullptr).get(),
                                runtime::argOr(a, 2, false), runtime::arg<Value>(a, 3));
        return Value();
    });
}

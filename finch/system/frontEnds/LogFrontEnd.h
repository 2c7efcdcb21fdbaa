// The framework's one way in for warnings, errors and notices. An entry prints nothing by itself:
// it reaches the listeners of its style's `onLog` with the call position, and a throwing style
// turns it into an exception for the caller.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/utils/Log.h"

namespace finch::system::debug::log {
class LogStyle;
}

namespace finch::system::frontEnds {

class LogFrontEnd : public runtime::Object {
    RUNTIME_CLASS(LogFrontEnd);

    LogFrontEnd();

    // A null style is `LogStyle.NORMAL`. The fire-once flag is accepted and changes nothing: every
    // entry reaches the listeners.
    void advanced(const runtime::Value& data, debug::log::LogStyle* style, bool fireOnce,
                  const wren::utils::PosInfos& position);
    // The same with the position as a record of `fileName`, `lineNumber`, `className` and
    // `methodName`.
    void advancedWithRecord(const runtime::Value& data, debug::log::LogStyle* style, bool fireOnce,
                            const runtime::Value& position);

    // The position as the record the listeners get.
    [[nodiscard]] static runtime::Value positionRecord(const wren::utils::PosInfos& position);

    // The runtime has no replaceable trace output, so this stays null; kept for code that reads
    // it by name.
    runtime::Value _standardTraceFunction;
};

}  // namespace finch::system::frontEnds

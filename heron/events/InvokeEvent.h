// The program was started with arguments ("invoke"), dispatched on the native application object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "heron/events/Event.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::filesystem {
class File;
}

namespace heron::events {

class InvokeEvent : public Event {
    RUNTIME_CLASS(InvokeEvent);

    explicit InvokeEvent(runtime::EmptyInit e);
    // Each argument is kept as its text form (a null one as "null"); an absent reason becomes 3.
    InvokeEvent(std::string type, bool bubbles, bool cancelable, runtime::Ref<filesystem::File> directory,
                const std::vector<runtime::Value>& argv, std::optional<int32_t> reason = std::nullopt);
    // The type, the flags and the directory absent.
    InvokeEvent(std::string type, const std::vector<runtime::Value>& argv);
    ~InvokeEvent() override;

    std::vector<std::string> arguments;
    // The working directory, or null.
    runtime::Ref<filesystem::File> currentDirectory;
    runtime::Nullable<int32_t> reason;
};

}  // namespace heron::events

#include "heron/events/InvokeEvent.h"

#include <utility>

namespace heron::events {

InvokeEvent::InvokeEvent(std::string type, bool bubbles, bool cancelable, runtime::Ref<runtime::Object> directory,
                         const std::vector<runtime::Value>& argv, std::optional<int32_t> reason)
    : Event(std::move(type), bubbles, cancelable), currentDirectory(std::move(directory)), reason(reason.value_or(3)) {
    arguments.reserve(argv.size());
    for (const auto& arg : argv) arguments.push_back(arg.toString());
}

InvokeEvent::InvokeEvent(std::string type, const std::vector<runtime::Value>& argv)
    : InvokeEvent(std::move(type), false, false, nullptr, argv) {}

}  // namespace heron::events

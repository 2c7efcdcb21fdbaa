#include "heron/events/InvokeEvent.h"

#include "heron/filesystem/File.h"
#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::events {

InvokeEvent::InvokeEvent(std::string type, bool bubbles, bool cancelable, runtime::Ref<filesystem::File> directory,
                         const std::vector<runtime::Value>& argv, std::optional<int32_t> reason)
    : Event(std::move(type), bubbles, cancelable), currentDirectory(std::move(directory)), reason(reason.value_or(3)) {
    arguments.reserve(argv.size());
    for (const auto& arg : argv) arguments.push_back(arg.toString());
}

InvokeEvent::InvokeEvent(runtime::EmptyInit e) : Event(e) {}

InvokeEvent::~InvokeEvent() = default;

InvokeEvent::InvokeEvent(std::string type, const std::vector<runtime::Value>& argv)
    : InvokeEvent(std::move(type), false, false, nullptr, argv) {}

}  // namespace heron::events

RUNTIME_REGISTER_CLASS(heron::events::InvokeEvent, "heron.events.InvokeEvent", heron::events::Event) {
    using heron::events::InvokeEvent;
    c
        .field("arguments", &InvokeEvent::arguments)
        .field("currentDirectory", &InvokeEvent::currentDirectory)
        .field("reason", &InvokeEvent::reason);
    c.constructor([](runtime::Args a) {
        return runtime::make<InvokeEvent>(
            runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false), runtime::argOr(a, 2, false),
            runtime::argOr<runtime::Ref<heron::filesystem::File>>(a, 3, nullptr),
            runtime::arg<std::vector<runtime::Value>>(a, 4), runtime::arg<std::optional<int32_t>>(a, 5));
    });
}

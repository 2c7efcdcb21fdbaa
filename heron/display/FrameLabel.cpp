#include "heron/display/FrameLabel.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::display {

FrameLabel::FrameLabel(std::optional<std::string> name, int32_t frame)
    : events::EventDispatcher(nullptr), frame(frame), name(std::move(name)) {}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::FrameLabel, "heron.display.FrameLabel", heron::events::EventDispatcher) {
    using heron::display::FrameLabel;
    c.field("frame", &FrameLabel::frame).field("name", &FrameLabel::name);
    c.constructor([](runtime::Args a) {
        return runtime::make<FrameLabel>(runtime::arg<std::optional<std::string>>(a, 0), runtime::argOr<int32_t>(a, 1, 0));
    });
}

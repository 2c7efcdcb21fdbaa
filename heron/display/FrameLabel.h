// Names one frame of a timeline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"

namespace heron::display {

class FrameLabel : public events::EventDispatcher {
    RUNTIME_CLASS(FrameLabel);

    explicit FrameLabel(std::optional<std::string> name = std::nullopt, int32_t frame = 0);

    int32_t frame = 0;
    runtime::Nullable<std::string> name;
};

}  // namespace heron::display

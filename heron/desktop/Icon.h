// The application icon type: a plain event dispatcher, made only by name.
#pragma once

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassInfo.h"

namespace heron::desktop {

class Icon : public events::EventDispatcher {
    RUNTIME_CLASS(Icon);

    Icon() = default;
};

}  // namespace heron::desktop

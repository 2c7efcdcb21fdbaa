// The interactive application icon type; like Icon it carries nothing of its own.
#pragma once

#include "heron/desktop/Icon.h"

namespace heron::desktop {

class InteractiveIcon : public Icon {
    RUNTIME_CLASS(InteractiveIcon);

    InteractiveIcon() = default;
};

}  // namespace heron::desktop

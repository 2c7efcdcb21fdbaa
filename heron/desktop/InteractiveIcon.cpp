#include "heron/desktop/InteractiveIcon.h"

RUNTIME_REGISTER_CLASS(heron::desktop::InteractiveIcon, "heron.desktop.InteractiveIcon", heron::desktop::Icon) {}

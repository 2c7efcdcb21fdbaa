#include "heron/desktop/Icon.h"

RUNTIME_REGISTER_CLASS(heron::desktop::Icon, "heron.desktop.Icon", heron::events::EventDispatcher) {}

#include "heron/net/NetConnection.h"

RUNTIME_REGISTER_CLASS(heron::net::NetConnection, "heron.net.NetConnection", heron::events::EventDispatcher) {}

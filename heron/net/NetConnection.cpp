#include "heron/net/NetConnection.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::net::NetConnection, "heron.net.NetConnection", heron::events::EventDispatcher) {}

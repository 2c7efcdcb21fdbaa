// The connection a net stream belongs to; it holds nothing, as no stream plays here.
#pragma once

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"

namespace heron::net {

class NetConnection : public events::EventDispatcher {
    RUNTIME_CLASS(NetConnection);

    NetConnection() = default;
};

}  // namespace heron::net

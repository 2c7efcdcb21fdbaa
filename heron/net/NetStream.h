// A media stream: its connection and its own sound transform. It has no playback operations.
#pragma once

#include <optional>
#include <string>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::media {
class SoundTransform;
}

namespace heron::net {

class NetConnection;

class NetStream : public events::EventDispatcher {
    RUNTIME_CLASS(NetStream);

    // The peer identifier is not used.
    explicit NetStream(const runtime::Ref<NetConnection>& connection = nullptr,
                       const std::optional<std::string>& peerID = std::nullopt);

    runtime::Ref<NetConnection> __connection;
    runtime::Ref<media::SoundTransform> __soundTransform;
};

}  // namespace heron::net

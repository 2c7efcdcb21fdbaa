#include "heron/net/NetStream.h"

#include "heron/media/SoundTransform.h"
#include "heron/net/NetConnection.h"
#include "runtime/ClassInfo.h"

namespace heron::net {

NetStream::NetStream(const runtime::Ref<NetConnection>& connection, const std::optional<std::string>&)
    : __connection(connection), __soundTransform(runtime::make<media::SoundTransform>()) {}

}  // namespace heron::net

RUNTIME_REGISTER_CLASS(heron::net::NetStream, "heron.net.NetStream", heron::events::EventDispatcher) {
    using heron::net::NetStream;
    c.field("__connection", &NetStream::__connection).field("__soundTransform", &NetStream::__soundTransform);
    c.constructor([](runtime::Args a) {
        return runtime::make<NetStream>(runtime::arg<runtime::Ref<heron::net::NetConnection>>(a, 0),
                                        runtime::arg<std::optional<std::string>>(a, 1));
    });
}

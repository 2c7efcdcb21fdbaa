#include "wren/net/_HTTPRequest_wren_media_AudioBuffer.h"

#include "wren/media/AudioBuffer.h"
#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(_HTTPRequest_wren_media_AudioBuffer, "wren.net._HTTPRequest_wren_media_AudioBuffer", _HTTPRequest_Bytes) {
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_wren_media_AudioBuffer>(runtime::arg<std::optional<std::string>>(a, 0)); });
    c.method("fromBytes", &_HTTPRequest_wren_media_AudioBuffer::fromBytes);
}

runtime::Value _HTTPRequest_wren_media_AudioBuffer::fromBytes(const runtime::Ref<utils::Bytes>& bytes) { return runtime::Value(media::AudioBuffer::fromBytes(bytes)); }

}  // namespace wren::net

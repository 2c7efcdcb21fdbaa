#include "wren/media/AudioBuffer.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/graphics/ByteViews.h"
#include "wren/net/_HTTPRequest_wren_media_AudioBuffer.h"
#include "runtime/ClassInfo.h"
#include "runtime/NativeEntry.h"

namespace wren::media {

using runtime::Ref;
using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(AudioBuffer, "wren.media.AudioBuffer", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    c.field("bitsPerSample", &AudioBuffer::bitsPerSample)
        .field("channels", &AudioBuffer::channels)
        .field("data", &AudioBuffer::data)
        .field("sampleRate", &AudioBuffer::sampleRate)
        .field("__srcBuffer", &AudioBuffer::__srcBuffer)
        .field("__srcVorbisFile", &AudioBuffer::__srcVorbisFile)
        .staticMethod("fromBytes", 1,
                      [](Args a) { return Value(AudioBuffer::fromBytes(runtime::argOr<Ref<utils::Bytes>>(a, 0, nullptr))); })
        .staticMethod("fromFile", 1, [](Args a) { return Value(AudioBuffer::fromFile(arg<std::optional<std::string>>(a, 0))); })
        .staticMethod("fromFiles", 1, [](Args a) { return Value(AudioBuffer::fromFiles(arg<std::vector<std::string>>(a, 0))); })
        .staticMethod("loadFromFile", 1, [](Args a) {
            return Value(AudioBuffer::loadFromFile(arg<std::optional<std::string>>(a, 0)));
        })
        .staticMethod("loadFromFiles", 1, [](Args a) {
            return Value(AudioBuffer::loadFromFiles(arg<std::vector<std::string>>(a, 0)));
        });
}

namespace {
namespace audio_buffer_detail {

// What the loader is handed: a new buffer whose data is an empty byte view.
Ref<AudioBuffer> emptyDecodeBuffer() {
    auto buffer = runtime::make<AudioBuffer>();
    buffer->data = _internal::graphics::ByteViews::create(0);
    return buffer;
}

}  // namespace audio_buffer_detail
}  // namespace

Ref<AudioBuffer> AudioBuffer::fromBytes(const Ref<utils::Bytes>& bytes) {
    if (!bytes) return nullptr;
    runtime::native::clearFailure();
    return N::wren_audio_load_bytes(Value(bytes), Value(audio_buffer_detail::emptyDecodeBuffer())).as<AudioBuffer>();
}

Ref<AudioBuffer> AudioBuffer::fromFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    runtime::native::clearFailure();
    return N::wren_audio_load_file(Value(*path), Value(audio_buffer_detail::emptyDecodeBuffer())).as<AudioBuffer>();
}

Ref<AudioBuffer> AudioBuffer::fromFiles(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        if (auto buffer = fromFile(path)) return buffer;
    }
    return nullptr;
}

Ref<app::Future> AudioBuffer::loadFromFile(const std::optional<std::string>& path) {
    return utils::Bytes::loadFromFile(path)->then([where = path.value_or("null")](const Value& bytes) {
        auto buffer = fromBytes(bytes.as<utils::Bytes>());
        return buffer ? app::Future::withValue(Value(buffer))
                      : app::Future::withError(Value(where + ": " + runtime::native::failureReason()));
    });
}

Ref<app::Future> AudioBuffer::loadFromFiles(const std::vector<std::string>& paths) {
    // The paths are copied into the work, so the worker shares nothing with the main thread.
    return runtime::make<app::Future>([paths]() { return Value(fromFiles(paths)); }, true);
}

}  // namespace wren::media

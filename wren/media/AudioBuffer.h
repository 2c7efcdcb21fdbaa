// One sound's data as uncompressed PCM with the numbers needed to play it. Buffers are decoded by
// the native audio loader from WAVE or Ogg Vorbis bytes or files; the native audio source plays
// them, caching one OpenAL buffer per audio buffer. A buffer that names a Vorbis file is streamed
// from it instead (only a write by name sets one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/media/vorbis/VorbisFile.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/Bytes.h"

namespace wren::media {

class AudioBuffer : public runtime::Object {
    RUNTIME_CLASS(AudioBuffer);

    AudioBuffer() = default;

    // A decoded buffer, or null for null or undecodable bytes.
    [[nodiscard]] static runtime::Ref<AudioBuffer> fromBytes(const runtime::Ref<utils::Bytes>& bytes);
    [[nodiscard]] static runtime::Ref<AudioBuffer> fromFile(const std::optional<std::string>& path);
    // The first path's buffer that decodes, or null.
    [[nodiscard]] static runtime::Ref<AudioBuffer> fromFiles(const std::vector<std::string>& paths);
    // Completes with the buffer; fails with "" when the bytes do not decode, or with the load's
    // own error when they cannot be fetched.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromFile(const std::optional<std::string>& path);
    // Decodes on the worker pool; completes with the buffer, or with null when no path decodes.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromFiles(const std::vector<std::string>& paths);

    int32_t bitsPerSample = 0;
    int32_t channels = 0;
    runtime::Ref<utils::ArrayBufferView> data;
    int32_t sampleRate = 0;
    runtime::Value __srcBuffer;
    runtime::Ref<vorbis::VorbisFile> __srcVorbisFile;
};

}  // namespace wren::media

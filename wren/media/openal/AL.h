// OpenAL sources and buffers, one native call per operation. Handles and lists of buffer handles
// are passed through unchanged (a list is a runtime array value); floats reach OpenAL as 32-bit
// floats. The native audio source and the audio context's call object are the callers; nothing
// is checked here, and OpenAL enumerants are the callers' plain integers.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"

namespace wren::media::openal {

class AL : public runtime::Object {
    RUNTIME_CLASS(AL);

    AL() = delete;

    // The OpenAL 1.1 enumerants the system uses.
    static constexpr int32_t NONE = 0;
    static constexpr int32_t PITCH = 0x1003;
    static constexpr int32_t POSITION = 0x1004;
    static constexpr int32_t BUFFER = 0x1009;
    static constexpr int32_t GAIN = 0x100A;
    static constexpr int32_t SOURCE_STATE = 0x1010;
    static constexpr int32_t PLAYING = 0x1012;
    static constexpr int32_t STOPPED = 0x1014;
    static constexpr int32_t BUFFERS_QUEUED = 0x1015;
    static constexpr int32_t BUFFERS_PROCESSED = 0x1016;
    static constexpr int32_t SEC_OFFSET = 0x1024;
    static constexpr int32_t BYTE_OFFSET = 0x1026;
    static constexpr int32_t FORMAT_MONO8 = 0x1100;
    static constexpr int32_t FORMAT_MONO16 = 0x1101;
    static constexpr int32_t FORMAT_STEREO8 = 0x1102;
    static constexpr int32_t FORMAT_STEREO16 = 0x1103;

    [[nodiscard]] static runtime::Value createSource();
    static void deleteSource(const runtime::Value& source);
    [[nodiscard]] static runtime::Value createBuffer();
    // A list of `n` new buffer handles, or null.
    [[nodiscard]] static runtime::Value genBuffers(int32_t n);
    static void deleteBuffer(const runtime::Value& buffer);
    static void deleteBuffers(const runtime::Value& buffers);
    static void bufferData(const runtime::Value& buffer, int32_t format, const runtime::Value& data, int32_t size, int32_t freq);
    static void sourcef(const runtime::Value& source, int32_t param, double value);
    static void source3f(const runtime::Value& source, int32_t param, double value1, double value2, double value3);
    // `value` is an integer, a buffer handle, or null (which detaches a buffer).
    static void sourcei(const runtime::Value& source, int32_t param, const runtime::Value& value);
    [[nodiscard]] static double getSourcef(const runtime::Value& source, int32_t param);
    // Up to three floats of the answer, a missing one 0; null without an answer.
    [[nodiscard]] static std::optional<std::array<double, 3>> getSource3f(const runtime::Value& source, int32_t param);
    // An integer for integer parameters; null when OpenAL gave no answer.
    [[nodiscard]] static runtime::Value getSourcei(const runtime::Value& source, int32_t param);
    static void sourcePlay(const runtime::Value& source);
    static void sourceStop(const runtime::Value& source);
    static void sourceRewind(const runtime::Value& source);
    static void sourceQueueBuffer(const runtime::Value& source, const runtime::Value& buffer);
    // Passes `nb` and the list unchanged, even when they disagree.
    static void sourceQueueBuffers(const runtime::Value& source, int32_t nb, const runtime::Value& buffers);
    // The handles taken off the front of the queue, or null.
    [[nodiscard]] static runtime::Value sourceUnqueueBuffers(const runtime::Value& source, int32_t nb);
    static void distanceModel(int32_t distanceModel);
};

}  // namespace wren::media::openal

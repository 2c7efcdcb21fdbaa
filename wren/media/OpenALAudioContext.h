// OpenAL as an object: the enumerants the display layer needs as fields, and one forwarding
// method per OpenAL operation it and the audio manager call. The display layer's sound takes this
// object from the global audio context and its sample-data channel calls OpenAL through it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"

namespace wren::media {

class OpenALAudioContext : public runtime::Object {
    RUNTIME_CLASS(OpenALAudioContext);

    OpenALAudioContext() = default;

    [[nodiscard]] runtime::Value openDevice(const std::optional<std::string>& deviceName = std::nullopt);
    [[nodiscard]] runtime::Value createContext(const runtime::Value& device,
                                               const std::optional<std::vector<int32_t>>& attrlist = std::nullopt);
    bool makeContextCurrent(const runtime::Value& context);
    void processContext(const runtime::Value& context);
    void suspendContext(const runtime::Value& context);
    [[nodiscard]] runtime::Value getCurrentContext();
    // Null for a null context, without asking OpenAL.
    [[nodiscard]] runtime::Value getContextsDevice(const runtime::Value& context);
    // A null context is ignored.
    void destroyContext(const runtime::Value& context);
    bool closeDevice(const runtime::Value& device);
    void pauseDevice(const runtime::Value& device);
    void resumeDevice(const runtime::Value& device);
    [[nodiscard]] runtime::Value createSource();
    void deleteSource(const runtime::Value& source);
    [[nodiscard]] runtime::Value genBuffers(int32_t n);
    void deleteBuffers(const runtime::Value& buffers);
    void bufferData(const runtime::Value& buffer, int32_t format, const runtime::Value& data, int32_t size, int32_t freq);
    void sourcef(const runtime::Value& source, int32_t param, double value);
    void source3f(const runtime::Value& source, int32_t param, double value1, double value2, double value3);
    [[nodiscard]] runtime::Value getSourcei(const runtime::Value& source, int32_t param);
    void sourcePlay(const runtime::Value& source);
    void sourceStop(const runtime::Value& source);
    void sourceQueueBuffer(const runtime::Value& source, const runtime::Value& buffer);
    void sourceQueueBuffers(const runtime::Value& source, int32_t nb, const runtime::Value& buffers);
    [[nodiscard]] runtime::Value sourceUnqueueBuffers(const runtime::Value& source, int32_t nb);

    int32_t PITCH = 0x1003;
    int32_t POSITION = 0x1004;
    int32_t GAIN = 0x100A;
    int32_t SOURCE_STATE = 0x1010;
    int32_t PLAYING = 0x1012;
    int32_t BUFFERS_PROCESSED = 0x1016;
    int32_t FORMAT_STEREO16 = 0x1103;
};

}  // namespace wren::media

#include "wren/media/OpenALAudioContext.h"

#include "wren/media/openal/AL.h"
#include "wren/media/openal/ALC.h"
#include "runtime/ClassInfo.h"

namespace wren::media {

using openal::AL;
using openal::ALC;
using runtime::Value;

RUNTIME_REGISTER_CLASS(OpenALAudioContext, "wren.media.OpenALAudioContext", runtime::Object) {
    using O = OpenALAudioContext;
    using runtime::Args;
    using runtime::arg;
    c.field("PITCH", &O::PITCH)
        .field("POSITION", &O::POSITION)
        .field("GAIN", &O::GAIN)
        .field("SOURCE_STATE", &O::SOURCE_STATE)
        .field("PLAYING", &O::PLAYING)
        .field("BUFFERS_PROCESSED", &O::BUFFERS_PROCESSED)
        .field("FORMAT_STEREO16", &O::FORMAT_STEREO16)
        .method("openDevice", 1, [](O& o, Args a) { return o.openDevice(arg<std::optional<std::string>>(a, 0)); })
        .method("createContext", 2, [](O& o, Args a) {
            return o.createContext(arg<Value>(a, 0), arg<std::optional<std::vector<int32_t>>>(a, 1));
        })
        .method("makeContextCurrent", &O::makeContextCurrent)
        .method("processContext", &O::processContext)
        .method("suspendContext", &O::suspendContext)
        .method("getCurrentContext", &O::getCurrentContext)
        .method("getContextsDevice", &O::getContextsDevice)
        .method("destroyContext", &O::destroyContext)
        .method("closeDevice", &O::closeDevice)
        .method("pauseDevice", &O::pauseDevice)
        .method("resumeDevice", &O::resumeDevice)
        .method("createSource", &O::createSource)
        .method("deleteSource", &O::deleteSource)
        .method("genBuffers", &O::genBuffers)
        .method("deleteBuffers", &O::deleteBuffers)
        .method("bufferData", &O::bufferData)
        .method("sourcef", &O::sourcef)
        .method("source3f", &O::source3f)
        .method("getSourcei", &O::getSourcei)
        .method("sourcePlay", &O::sourcePlay)
        .method("sourceStop", &O::sourceStop)
        .method("sourceQueueBuffer", &O::sourceQueueBuffer)
        .method("sourceQueueBuffers", &O::sourceQueueBuffers)
        .method("sourceUnqueueBuffers", &O::sourceUnqueueBuffers);
}

Value OpenALAudioContext::openDevice(const std::optional<std::string>& deviceName) { return ALC::openDevice(deviceName); }
Value OpenALAudioContext::createContext(const Value& device, const std::optional<std::vector<int32_t>>& attrlist) {
    return ALC::createContext(device, attrlist);
}
bool OpenALAudioContext::makeContextCurrent(const Value& context) { return ALC::makeContextCurrent(context); }
void OpenALAudioContext::processContext(const Value& context) { ALC::processContext(context); }
void OpenALAudioContext::suspendContext(const Value& context) { ALC::suspendContext(context); }
Value OpenALAudioContext::getCurrentContext() { return ALC::getCurrentContext(); }

Value OpenALAudioContext::getContextsDevice(const Value& context) {
    return context.isNull() ? Value() : ALC::getContextsDevice(context);
}

void OpenALAudioContext::destroyContext(const Value& context) {
    if (!context.isNull()) ALC::destroyContext(context);
}

bool OpenALAudioContext::closeDevice(const Value& device) { return ALC::closeDevice(device); }
void OpenALAudioContext::pauseDevice(const Value& device) { ALC::pauseDevice(device); }
void OpenALAudioContext::resumeDevice(const Value& device) { ALC::resumeDevice(device); }
Value OpenALAudioContext::createSource() { return AL::createSource(); }
void OpenALAudioContext::deleteSource(const Value& source) { AL::deleteSource(source); }
Value OpenALAudioContext::genBuffers(int32_t n) { return AL::genBuffers(n); }
void OpenALAudioContext::deleteBuffers(const Value& buffers) { AL::deleteBuffers(buffers); }
void OpenALAudioContext::bufferData(const Value& buffer, int32_t format, const Value& data, int32_t size, int32_t freq) {
    AL::bufferData(buffer, format, data, size, freq);
}
void OpenALAudioContext::sourcef(const Value& source, int32_t param, double value) { AL::sourcef(source, param, value); }
void OpenALAudioContext::source3f(const Value& source, int32_t param, double value1, double value2, double value3) {
    AL::source3f(source, param, value1, value2, value3);
}
Value OpenALAudioContext::getSourcei(const Value& source, int32_t param) { return AL::getSourcei(source, param); }
void OpenALAudioContext::sourcePlay(const Value& source) { AL::sourcePlay(source); }
void OpenALAudioContext::sourceStop(const Value& source) { AL::sourceStop(source); }
void OpenALAudioContext::sourceQueueBuffer(const Value& source, const Value& buffer) { AL::sourceQueueBuffer(source, buffer); }
void OpenALAudioContext::sourceQueueBuffers(const Value& source, int32_t nb, const Value& buffers) {
    AL::sourceQueueBuffers(source, nb, buffers);
}
Value OpenALAudioContext::sourceUnqueueBuffers(const Value& source, int32_t nb) { return AL::sourceUnqueueBuffers(source, nb); }

}  // namespace wren::media

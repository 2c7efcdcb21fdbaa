// The OpenAL block: buffers and sources. A source is used under the context that made it and a
// buffer under a context of its device, whichever context is current.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "native/al/AlHandles.h"
#include "runtime/NativeEntry.h"

namespace native::al {
namespace {
namespace al_entries {

using runtime::Value;

// Counts beyond this are a caller's mistake, not a real request for OpenAL objects.
constexpr int32_t kMaxBatch = 4096;

// The live source a handle names, its context current for as long as the use lasts; empty when
// the handle names no live source or the source's context is gone (and took it along).
class SourceUse {
public:
    // settle: a detach the source recorded is carried out first.
    SourceUse(const Value& v, bool settle) {
        auto* s = dynamic_cast<AlSource*>(v.asObject().get());
        AlcContext* made = s && s->live ? s->owner() : nullptr;
        if (!made) return;
        in_.emplace(made->context);
        source_ = s;
        if (settle) s->settle();
    }
    SourceUse(const SourceUse&) = delete;
    SourceUse& operator=(const SourceUse&) = delete;
    explicit operator bool() const { return source_ != nullptr; }
    AlSource* operator->() const { return source_; }

private:
    std::optional<InContext> in_;
    AlSource* source_ = nullptr;
};

// The source as it was left.
SourceUse liveSource(const Value& v) { return SourceUse(v, false); }

// The source with a detach it recorded carried out.
SourceUse sourceOf(const Value& v) { return SourceUse(v, true); }

AlBuffer* bufferOf(const Value& v) {
    auto* b = dynamic_cast<AlBuffer*>(v.asObject().get());
    return b && b->live ? b : nullptr;
}

ALCdevice* currentDevice() {
    ALCcontext* c = alcGetCurrentContext();
    return c ? alcGetContextsDevice(c) : nullptr;
}

// A live buffer a source in use may take: one of its context's device (buffer names are per device).
AlBuffer* bufferForSource(const Value& v) {
    AlBuffer* b = bufferOf(v);
    return b && b->owner == currentDevice() ? b : nullptr;
}

// The reason of a failed AL call, from the error it left; reading it also clears it.
std::nullptr_t alFailed(const char* what, ALenum code) {
    const ALchar* text = alGetString(code);
    return runtime::native::failed(std::string(what) + ": " + (text ? text : "OpenAL error " + std::to_string(code)));
}

Value newBuffer(ALCdevice* device) {
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (const ALenum code = alGetError(); code != AL_NO_ERROR) return alFailed("OpenAL could not make a buffer", code);
    return Value(runtime::make<AlBuffer>(device, id));
}

// Copies the first `size` bytes of `data` into the buffer; a size beyond the data is refused.
void bufferData(const Value& buffer, int32_t format, const Value& data, int32_t size, int32_t frequency) {
    auto* b = bufferOf(buffer);
    const auto* block = runtime::native::byteBlockOf(data);
    if (!b || !block || size < 0 || static_cast<size_t>(size) > block->blockLength()) return;
    ALCcontext* home = b->home();
    if (!home) return;
    InContext in(home);
    b->settleDetaches();
    alBufferData(b->id, format, block->blockData(), size, frequency);
}

void deleteBuffer(const Value& v) {
    if (auto* b = bufferOf(v)) b->destroy();
}

void deleteBuffers(int32_t count, const Value& list) {
    auto* array = list.asArray();
    if (!array || count <= 0) return;
    const size_t n = std::min(static_cast<size_t>(count), array->items.size());
    for (size_t i = 0; i < n; ++i) deleteBuffer(array->items[i]);
}

void deleteSource(const Value& v) {
    auto* s = dynamic_cast<AlSource*>(v.asObject().get());
    if (s && s->live) s->destroy();
}

void distanceModel(int32_t model) { alDistanceModel(model); }

Value genSource() {
    if (!AlcContext::find(alcGetCurrentContext()))
        return runtime::native::failed("OpenAL could not make a source: no current audio context");
    ALenum code = AL_NO_ERROR;
    runtime::Ref<AlSource> source = AlSource::make(&code);
    if (!source) return alFailed("OpenAL could not make a source", code);
    return Value(source);
}

Value genBuffer() {
    ALCdevice* device = currentDevice();
    return device ? newBuffer(device) : Value(runtime::native::failed("OpenAL could not make a buffer: no current audio context"));
}

Value genBuffers(int32_t count) {
    ALCdevice* device = currentDevice();
    if (!device) return runtime::native::failed("OpenAL could not make buffers: no current audio context");
    if (count <= 0 || count > kMaxBatch) {
        return runtime::native::failed("cannot make " + std::to_string(count) + " audio buffers at once");
    }
    std::vector<Value> items;
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        Value b = newBuffer(device);
        if (b.isNull()) return nullptr;  // the ones made so far are released with their handles
        items.push_back(std::move(b));
    }
    return Value::array(std::move(items));
}

Value getSource3f(const Value& source, int32_t param) {
    auto s = sourceOf(source);
    if (!s) return nullptr;
    ALfloat v[3] = {0, 0, 0};
    alGetError();
    alGetSource3f(s->id, param, &v[0], &v[1], &v[2]);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // Every playback reads its position: the answer's list is made again only while a caller
    // still holds the last one.
    static auto* answer = new runtime::Ref<runtime::Array>();
    if (!*answer || !(*answer)->heldOnlyOnce()) *answer = runtime::make<runtime::Array>(std::vector<Value>(3));
    auto& items = (*answer)->editAsHolder();
    items.resize(3);
    for (size_t i = 0; i < 3; ++i) items[i] = Value(double(v[i]));
    return Value(*answer);
}

float getSourcef(const Value& source, int32_t param) {
    auto s = sourceOf(source);
    if (!s) return 0.0f;
    ALfloat v = 0;
    alGetSourcef(s->id, param, &v);
    return v;
}

Value getSourcei(const Value& source, int32_t param) {
    auto s = sourceOf(source);
    if (!s) return nullptr;
    ALint v = 0;
    alGetError();
    alGetSourcei(s->id, param, &v);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    if (param == AL_BUFFER) {
        AlBuffer* b = v ? AlBuffer::find(static_cast<ALuint>(v)) : nullptr;
        return b ? Value(b) : Value();
    }
    return Value(static_cast<int32_t>(v));
}

void sourcePlay(const Value& v) {
    if (auto s = sourceOf(v)) alSourcePlay(s->id);
}
void sourceRewind(const Value& v) {
    if (auto s = sourceOf(v)) alSourceRewind(s->id);
}
void sourceStop(const Value& v) {
    if (auto s = sourceOf(v)) alSourceStop(s->id);
}

// Queues the first `count` handles of the list; nothing is queued when one of them is not a
// live buffer of the source's device or the list is shorter than the count.
void sourceQueueBuffers(const Value& source, int32_t count, const Value& list) {
    auto s = sourceOf(source);
    auto* array = list.asArray();
    if (!s || !array || count <= 0 || static_cast<size_t>(count) > array->items.size()) return;
    std::vector<ALuint> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto* b = bufferForSource(array->items[static_cast<size_t>(i)]);
        if (!b) return;
        ids.push_back(b->id);
    }
    alSourceQueueBuffers(s->id, count, ids.data());
    s->attached = 0;
}

Value sourceUnqueueBuffers(const Value& source, int32_t count) {
    auto s = sourceOf(source);
    if (!s || count <= 0 || count > kMaxBatch) return nullptr;
    std::vector<ALuint> ids(static_cast<size_t>(count));
    alGetError();
    alSourceUnqueueBuffers(s->id, count, ids.data());
    s->attached = 0;
    if (alGetError() != AL_NO_ERROR) return nullptr;
    std::vector<Value> items;
    items.reserve(ids.size());
    for (ALuint id : ids) {
        AlBuffer* b = AlBuffer::find(id);
        items.push_back(b ? Value(b) : Value());
    }
    return Value::array(std::move(items));
}

void source3f(const Value& source, int32_t param, float x, float y, float z) {
    if (auto s = sourceOf(source)) {
        s->touched(param);
        alSource3f(s->id, param, x, y, z);
    }
}

void sourcef(const Value& source, int32_t param, float value) {
    if (auto s = sourceOf(source)) {
        s->touched(param);
        alSourcef(s->id, param, value);
    }
}

// The value is an integer, a buffer handle, or null (0, which detaches a buffer).
void sourcei(const Value& source, int32_t param, const Value& value) {
    auto s = liveSource(source);
    if (!s) return;
    ALint v = 0;
    if (value.isObject()) {
        auto* b = bufferForSource(value);
        if (!b) return;
        v = static_cast<ALint>(b->id);
    } else if (!value.isNull()) {
        v = value.toInt32();
    }
    if (param == AL_BUFFER) {
        s->attach(static_cast<ALuint>(v));
        return;
    }
    s->settle();
    s->touched(param);
    alSourcei(s->id, param, v);
}

}  // namespace al_entries
}  // namespace

NATIVE_ENTRY(wren_al_buffer_data, al_entries::bufferData);
NATIVE_ENTRY(wren_al_delete_buffer, al_entries::deleteBuffer);
NATIVE_ENTRY(wren_al_delete_buffers, al_entries::deleteBuffers);
NATIVE_ENTRY(wren_al_delete_source, al_entries::deleteSource);
NATIVE_ENTRY(wren_al_distance_model, al_entries::distanceModel);
NATIVE_ENTRY(wren_al_gen_source, al_entries::genSource);
NATIVE_ENTRY(wren_al_gen_buffer, al_entries::genBuffer);
NATIVE_ENTRY(wren_al_gen_buffers, al_entries::genBuffers);
NATIVE_ENTRY(wren_al_get_source3f, al_entries::getSource3f);
NATIVE_ENTRY(wren_al_get_sourcef, al_entries::getSourcef);
NATIVE_ENTRY(wren_al_get_sourcei, al_entries::getSourcei);
NATIVE_ENTRY(wren_al_source_play, al_entries::sourcePlay);
NATIVE_ENTRY(wren_al_source_queue_buffers, al_entries::sourceQueueBuffers);
NATIVE_ENTRY(wren_al_source_rewind, al_entries::sourceRewind);
NATIVE_ENTRY(wren_al_source_stop, al_entries::sourceStop);
NATIVE_ENTRY(wren_al_source_unqueue_buffers, al_entries::sourceUnqueueBuffers);
NATIVE_ENTRY(wren_al_source3f, al_entries::source3f);
NATIVE_ENTRY(wren_al_sourcef, al_entries::sourcef);
NATIVE_ENTRY(wren_al_sourcei, al_entries::sourcei);

}  // namespace native::al

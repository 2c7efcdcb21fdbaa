#include "wren/_internal/backend/native/NativeAudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "wren/media/AudioSource.h"
#include "wren/media/openal/AL.h"

namespace wren::_internal::backend::native {

using media::openal::AL;
using runtime::Ref;
using runtime::Value;

int32_t NativeAudioSource::STREAM_BUFFER_SIZE = 48000;
int32_t NativeAudioSource::STREAM_NUM_BUFFERS = 3;
int32_t NativeAudioSource::STREAM_TIMER_FREQUENCY = 100;

namespace {
// Buffers one stream queues, each filled with STREAM_BUFFER_SIZE bytes: the three it starts with
// are plenty, and 64 of a second of sound each still hold only about a minute of it.
constexpr int32_t kMaxStreamBuffers = 64;
}  // namespace

RUNTIME_REGISTER_CLASS(NativeAudioSource, "wren._internal.backend.native.NativeAudioSource", runtime::Object) {
    using S = NativeAudioSource;
    using runtime::Args;
    using runtime::arg;
    c.field("buffers", &S::buffers)
        .field("bufferTimeBlocks", &S::bufferTimeBlocks)
        .field("completed", &S::completed)
        .field("dataLength", &S::dataLength)
        .field("format", &S::format)
        .field("handle", &S::handle)
        .field("length", &S::length)
        .field("loops", &S::loops)
        .field("parent", &S::parent)
        .field("playing", &S::playing)
        .field("position", &S::position)
        .field("samples", &S::samples)
        .field("stream", &S::stream)
        .field("streamTimer", &S::streamTimer)
        .field("timer", &S::timer)
        .staticField("STREAM_BUFFER_SIZE", &S::STREAM_BUFFER_SIZE)
        // Each stream makes this many OpenAL buffers and fills each with STREAM_BUFFER_SIZE bytes.
        .staticField("STREAM_NUM_BUFFERS", [] { return Value(S::STREAM_NUM_BUFFERS); },
                     [](const Value& v) {
                         S::STREAM_NUM_BUFFERS = static_cast<int32_t>(
                             runtime::limits::within(v.toInt32(), kMaxStreamBuffers, "Stream buffer count"));
                     })
        .staticField("STREAM_TIMER_FREQUENCY", &S::STREAM_TIMER_FREQUENCY)
        .constructor(
            [](Args a) { return runtime::make<NativeAudioSource>(runtime::argOr<media::AudioSource*>(a, 0, nullptr)); })
        .method("init", &S::init)
        .method("play", &S::play)
        .method("stop", &S::stop)
        .method("dispose", &S::dispose)
        .method("getCurrentTime", &S::getCurrentTime)
        .method("setCurrentTime", &S::setCurrentTime)
        .method("getLength", &S::getLength)
        .method("setLength", &S::setLength)
        .method("getPitch", &S::getPitch)
        .method("setPitch", &S::setPitch)
        .method("setGain", &S::setGain)
        .method("setLoops", &S::setLoops)
        .method("getPosition", &S::getPosition)
        .method("setPosition", &S::setPosition)
        .method("refillBuffers", &S::refillBuffers)
        .method("readVorbisFileBuffer", &S::readVorbisFileBuffer)
        .method("streamTimer_onRun", &S::streamTimer_onRun)
        .method("timer_onRun", &S::timer_onRun);
}

namespace {
namespace native_audio_source_detail {

// A 64-bit count that must fit 32 bits.
int32_t narrow(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw runtime::Exception("Overflow");
    return static_cast<int32_t>(value);
}

bool stateIs(const Value& source, int32_t state) {
    const Value answer = AL::getSourcei(source, AL::SOURCE_STATE);
    return answer.isNumber() && answer.toInt32() == state;
}

}  // namespace native_audio_source_detail
}  // namespace

NativeAudioSource::NativeAudioSource(media::AudioSource* parent) : parent(parent), position(runtime::make<math::Vector4>()) {}

NativeAudioSource::~NativeAudioSource() { detach_(); }

void NativeAudioSource::detach_() {
    if (timer) timer->stop();
    if (streamTimer) streamTimer->stop();
    parent = nullptr;
}

int32_t NativeAudioSource::parentOffset() const noexcept { return parent ? parent->offset : 0; }

int32_t NativeAudioSource::sampleRate() const noexcept { return parent && parent->buffer ? parent->buffer->sampleRate : 0; }
int32_t NativeAudioSource::channels() const noexcept { return parent && parent->buffer ? parent->buffer->channels : 0; }
int32_t NativeAudioSource::bitsPerSample() const noexcept {
    return parent && parent->buffer ? parent->buffer->bitsPerSample : 0;
}

Ref<media::vorbis::VorbisFile> NativeAudioSource::vorbisFile() const {
    return parent && parent->buffer ? parent->buffer->__srcVorbisFile : nullptr;
}

int32_t NativeAudioSource::frameBytes() const noexcept {
    const int64_t bits = static_cast<int64_t>(channels()) * bitsPerSample();
    return bits > 0 && bits % 8 == 0 && bits / 8 <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(bits / 8) : 0;
}

int32_t NativeAudioSource::soundLength() const noexcept {
    const int32_t rate = sampleRate();
    if (rate <= 0) return 0;
    return runtime::clampToInt32(static_cast<double>(samples) / rate * 1000.0);
}

void NativeAudioSource::init() {
    using namespace native_audio_source_detail;
    dataLength = 0;
    format = 0;
    if (!parent || !parent->buffer) return;
    const auto& buffer = parent->buffer;
    const int32_t ch = buffer->channels;
    const int32_t bits = buffer->bitsPerSample;
    if (ch == 1 && bits == 8) format = AL::FORMAT_MONO8;
    else if (ch == 1 && bits == 16) format = AL::FORMAT_MONO16;
    else if (ch == 2 && bits == 8) format = AL::FORMAT_STEREO8;
    else if (ch == 2 && bits == 16) format = AL::FORMAT_STEREO16;

    // Every time and offset below divides by the frame size and the rate: a layout without them
    // plays nothing rather than dividing by zero.
    if (frameBytes() == 0 || buffer->sampleRate <= 0) return;

    if (buffer->__srcVorbisFile) {
        stream = true;
        const int32_t total = narrow(buffer->__srcVorbisFile->pcmTotal());
        // Checked, not wrapped: a corrupt total must not turn into a small or negative length.
        dataLength = narrow(static_cast<int64_t>(total) * ch * bits / 8);
        std::vector<Value> list;
        bufferTimeBlocks.emplace();
        for (int32_t i = 0; i < STREAM_NUM_BUFFERS; ++i) {
            list.push_back(AL::createBuffer());
            bufferTimeBlocks->push_back(0);
        }
        buffers = Value::array(std::move(list));
        handle = AL::createSource();
    } else {
        if (!buffer->data) return;
        if (buffer->__srcBuffer.isNull()) {
            buffer->__srcBuffer = AL::createBuffer();
            if (!buffer->__srcBuffer.isNull())
                AL::bufferData(buffer->__srcBuffer, format, Value(buffer->data), buffer->data->length, buffer->sampleRate);
        }
        dataLength = buffer->data->length;
        handle = AL::createSource();
        if (!handle.isNull()) AL::sourcei(handle, AL::BUFFER, buffer->__srcBuffer);
    }
    samples = runtime::toInt32(dataLength * 8.0 / (static_cast<double>(ch) * bits));
}

void NativeAudioSource::play() {
    if (playing || handle.isNull()) return;
    playing = true;
    if (stream) {
        setCurrentTime(getCurrentTime());
        if (streamTimer) streamTimer->stop();
        startTimer(streamTimer, madeStreamTimer_, STREAM_TIMER_FREQUENCY, &NativeAudioSource::streamTimer_onRun);
    } else {
        setCurrentTime(completed ? 0 : getCurrentTime());
    }
}

void NativeAudioSource::stop() {
    if (playing && !handle.isNull() && native_audio_source_detail::stateIs(handle, AL::PLAYING)) AL::sourceStop(handle);
    playing = false;
    if (streamTimer) streamTimer->stop();
    if (timer) timer->stop();
    setCurrentTime(0);
}

void NativeAudioSource::dispose() {
    if (handle.isNull()) return;
    stop();
    AL::sourcei(handle, AL::BUFFER, Value());
    AL::deleteSource(handle);
    if (const auto* list = buffers.asArray()) {
        const std::vector<Value> items = list->items;
        for (const Value& b : items) AL::deleteBuffer(b);
        buffers = Value();
    }
    handle = Value();
}

// Times, lengths and offsets are whatever a caller wrote by name: each sum or difference of them
// is taken wide, and a time that does not fit the int is its nearest end, never a wrapped one.
int32_t NativeAudioSource::getCurrentTime() {
    if (completed) return getLength();
    if (handle.isNull()) return 0;
    double t = 0;
    if (stream) {
        const double first = bufferTimeBlocks && !bufferTimeBlocks->empty() ? (*bufferTimeBlocks)[0] : 0.0;
        const double sec = AL::getSourcef(handle, AL::SEC_OFFSET);
        t = std::trunc(first * 1000.0) + std::trunc(sec * 1000.0) - parentOffset();
    } else {
        const Value answer = AL::getSourcei(handle, AL::BYTE_OFFSET);
        const double b = answer.isNumber() ? answer.toFloat() : 0.0;
        const int32_t rate = sampleRate();
        const double seconds = rate > 0 ? static_cast<double>(samples) / rate : 0.0;
        const double share = dataLength > 0 ? b / dataLength : 0.0;
        t = std::trunc(seconds * share * 1000.0) - parentOffset();
    }
    return runtime::clampToInt32(t, 0);
}

int32_t NativeAudioSource::setCurrentTime(int32_t value) {
    using namespace native_audio_source_detail;
    if (!handle.isNull()) {
        if (stream) {
            AL::sourceStop(handle);
            // A seek that fails leaves the decoder nowhere to read from: the stream stays silent
            // until a later seek succeeds.
            if (auto file = vorbisFile()) {
                seekFailed_ = file->timeSeek((static_cast<double>(value) + parentOffset()) / 1000.0) != 0;
            }
            // Everything queued is taken off: OpenAL refuses to unqueue more buffers than the
            // queue holds (a short sound, or the end of one, queues fewer than the ring), and the
            // refill below would then queue the same buffers a second time.
            const Value queued = AL::getSourcei(handle, AL::BUFFERS_QUEUED);
            const int32_t count = queued.isNumber() ? std::min(queued.toInt32(), STREAM_NUM_BUFFERS) : STREAM_NUM_BUFFERS;
            if (count > 0) (void)AL::sourceUnqueueBuffers(handle, count);
            refillBuffers(buffers);
            if (playing) AL::sourcePlay(handle);
        } else if (parent && parent->buffer) {
            AL::sourceRewind(handle);
            const int32_t rate = sampleRate();
            const double total = rate > 0 ? static_cast<double>(samples) / rate : 0.0;
            double s = (static_cast<double>(value) + parentOffset()) / 1000.0;
            s = std::min(std::max(s, 0.0), total);
            AL::sourcei(handle, AL::BYTE_OFFSET, Value(total > 0 ? runtime::toInt32(s / total * dataLength) : 0));
            if (playing) AL::sourcePlay(handle);
        }
    }
    if (playing) {
        if (timer) timer->stop();
        const int32_t remaining = runtime::clampToInt32((static_cast<double>(getLength()) - value) / getPitch());
        if (remaining >= 1) {
            completed = false;
            armCompletion(remaining);
        } else {
            playing = false;
            completed = true;
            // The pass still ends through the completion timer, at the next update, so that the
            // owner hears of it: a source that ended silently would hold its channel for good.
            armCompletion(0);
        }
    }
    return value;
}

int32_t NativeAudioSource::getLength() {
    return length ? *length : runtime::clampToInt32(static_cast<double>(soundLength()) - parentOffset());
}

int32_t NativeAudioSource::setLength(int32_t value) {
    if (playing && (!length || *length != value)) {
        if (timer) timer->stop();
        const int32_t remaining = runtime::clampToInt32((static_cast<double>(value) - getCurrentTime()) / getPitch());
        // Under 1 ms left the pass ends at the next update rather than never.
        armCompletion(remaining >= 1 ? remaining : 0);
    }
    length = value;
    return value;
}

double NativeAudioSource::getPitch() { return handle.isNull() ? 1.0 : AL::getSourcef(handle, AL::PITCH); }

double NativeAudioSource::setPitch(double value) {
    if (!(value > 0)) return value;
    if (playing && value != getPitch()) {
        if (timer) timer->stop();
        const int32_t remaining = runtime::clampToInt32((static_cast<double>(getLength()) - getCurrentTime()) / value);
        armCompletion(remaining >= 1 ? remaining : 0);
    }
    if (!handle.isNull()) AL::sourcef(handle, AL::PITCH, value);
    return value;
}

double NativeAudioSource::setGain(double value) {
    if (!handle.isNull()) AL::sourcef(handle, AL::GAIN, value);
    return value;
}

int32_t NativeAudioSource::setLoops(int32_t value) {
    loops = value;
    return value;
}

Ref<math::Vector4> NativeAudioSource::getPosition() {
    if (!handle.isNull()) {
        const auto values = AL::getSource3f(handle, AL::POSITION).value_or(std::array<double, 3>{});
        position->x = values[0];
        position->y = values[1];
        position->z = values[2];
    }
    return position;
}

Ref<math::Vector4> NativeAudioSource::setPosition(const Ref<math::Vector4>& value) {
    position->x = value->x;
    position->y = value->y;
    position->z = value->z;
    position->w = value->w;
    if (!handle.isNull()) {
        AL::distanceModel(AL::NONE);
        AL::source3f(handle, AL::POSITION, position->x, position->y, position->z);
    }
    return position;
}

int32_t NativeAudioSource::streamBytePosition(media::vorbis::VorbisFile& file) const {
    // Decode positions count sample frames; the stream's sizes count bytes.
    return native_audio_source_detail::narrow(file.pcmTell() * frameBytes());
}

void NativeAudioSource::refillBuffers(const Value& given) {
    if (handle.isNull() || seekFailed_) return;
    Value list = given;
    Ref<media::vorbis::VorbisFile> file;
    int32_t pos = 0;
    if (list.isNull()) {
        const Value processed = AL::getSourcei(handle, AL::BUFFERS_PROCESSED);
        if (processed.isNumber() && processed.toInt32() > 0) {
            file = vorbisFile();
            if (!file) return;
            pos = streamBytePosition(*file);
            if (pos < dataLength) list = AL::sourceUnqueueBuffers(handle, processed.toInt32());
        }
    }
    const auto* items = list.asArray();
    if (!items) return;
    if (!file) {
        file = vorbisFile();
        if (!file) return;
        pos = streamBytePosition(*file);
    }
    int32_t n = 0;
    // Copied: the list is also the source's own `buffers`, which a listener cannot change, but a
    // by-name write could.
    const std::vector<Value> elements = items->items;
    for (const Value& element : elements) {
        if (dataLength - pos >= STREAM_BUFFER_SIZE) {
            auto data = readVorbisFileBuffer(file, STREAM_BUFFER_SIZE);
            AL::bufferData(element, format, Value(data), data->length, sampleRate());
            pos += STREAM_BUFFER_SIZE;
            ++n;
        } else if (pos < dataLength) {
            auto data = readVorbisFileBuffer(file, dataLength - pos);
            AL::bufferData(element, format, Value(data), data->length, sampleRate());
            ++n;
            break;
        }
    }
    AL::sourceQueueBuffers(handle, n, list);
    // OpenAL stops a source whose queue ran dry; the refill starts it again.
    if (playing && !handle.isNull() && native_audio_source_detail::stateIs(handle, AL::STOPPED)) AL::sourcePlay(handle);
}

Ref<utils::UInt8Array> NativeAudioSource::readVorbisFileBuffer(const Ref<media::vorbis::VorbisFile>& file, int32_t size) {
    auto data = runtime::make<utils::UInt8Array>(std::max(size, 0));
    if (!bufferTimeBlocks) bufferTimeBlocks.emplace();
    auto& blocks = *bufferTimeBlocks;
    const auto count = static_cast<size_t>(std::max(STREAM_NUM_BUFFERS, 1));
    if (blocks.size() < count) blocks.resize(count, 0.0);
    for (size_t i = 0; i + 1 < count; ++i) blocks[i] = blocks[i + 1];
    blocks[count - 1] = file && !seekFailed_ ? file->timeTell() : 0.0;
    if (!file || seekFailed_) return data;
    const Value bytes(data->buffer);
    int32_t total = 0;
    while (total < size) {
        const int32_t r = file->read(bytes, total, std::min(size - total, 4096));
        if (r <= 0) break;
        total += r;
    }
    return data;
}

void NativeAudioSource::streamTimer_onRun() {
    Ref<NativeAudioSource> self(this);
    refillBuffers(Value());
}

void NativeAudioSource::timer_onRun() {
    // A listener may drop the audio source, and with it this engine.
    Ref<NativeAudioSource> self(this);
    Ref<media::AudioSource> owner = parent.lock();
    if (loops > 0) {
        playing = false;
        --loops;
        setCurrentTime(0);
        play();
        return;
    }
    stop();
    completed = true;
    if (owner) owner->onComplete->dispatch();
}

void NativeAudioSource::armCompletion(int32_t remaining) {
    if (timer) timer->stop();
    startTimer(timer, madeTimer_, remaining, &NativeAudioSource::timer_onRun);
}

void NativeAudioSource::startTimer(Ref<system::Timer>& slot, const system::Timer*& made, double interval,
                                   void (NativeAudioSource::*run)()) {
    // The last timer this source made starts again when it is stopped and nothing else holds
    // it; one written in by name, or still held, is left to its holder.
    if (!slot || slot.get() != made || slot->running || !slot->heldOnlyOnce()) {
        slot = runtime::make<system::Timer>(runtime::Function<void()>::bind(this, run));
        made = slot.get();
    }
    slot->start(interval);
}

bool NativeAudioSource::reusable_() const {
    // Each timer this source made and still keeps reaches it weakly: those links are its own.
    const int32_t ownLinks = 1 + (timer && timer.get() == madeTimer_ ? 1 : 0) + (streamTimer && streamTimer.get() == madeStreamTimer_ ? 1 : 0);
    return refCount() == 1 && weakControl_()->links == ownLinks && handle.isNull() && position && position->heldOnlyOnce() &&
           buffers.isNull();
}

void NativeAudioSource::reopen_(media::AudioSource* owner) {
    if (timer) timer->stop();
    if (streamTimer) streamTimer->stop();
    bufferTimeBlocks.reset();
    completed = false;
    dataLength = 0;
    format = 0;
    length.reset();
    loops = 0;
    parent = owner;
    playing = false;
    *position = math::Vector4();
    samples = 0;
    stream = false;
    seekFailed_ = false;
}

}  // namespace wren::_internal::backend::native

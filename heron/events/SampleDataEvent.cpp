#include "heron/events/SampleDataEvent.h"

#include <cmath>
#include <string>
#include <utility>

#include "heron/errors/Error.h"
#include "heron/errors/ErrorMessages.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace heron::events {

namespace {
namespace sampledata_detail {

// Full scale (1.0) would be 32768, which a 16-bit sample cannot hold: clamp instead of letting it
// wrap to -32768, the loudest negative sample.
int32_t toSample(float value) {
    if (std::isnan(value)) return 0;
    const double scaled = std::trunc(static_cast<double>(value) * 32768.0);
    if (scaled >= 32767.0) return 32767;
    if (scaled <= -32768.0) return -32768;
    return static_cast<int32_t>(scaled);
}

}  // namespace sampledata_detail
}  // namespace

SampleDataEvent::SampleDataEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), data(runtime::make<utils::ByteArray>()) {
    data->__endian = utils::ByteArray::LITTLE_ENDIAN_ORDER;
}

int32_t SampleDataEvent::getBufferSize() const {
    const double length = static_cast<double>(data->get_length());
    const auto frames = static_cast<int32_t>(std::trunc(length * 0.25 * 0.5));
    if (frames <= 0 || (frames >= 2048 && frames <= 8192)) return frames;
    throw errors::Error(std::string(errors::messages::sampleBufferSize.text), errors::messages::sampleBufferSize.id);
}

void SampleDataEvent::getSamples(utils::ByteArray& output) {
    // Whole frames only: a trailing partial frame is dropped rather than read past the end.
    const int32_t end = data->get_length() - data->get_length() % 8;
    data->position = 0;
    output.position = 0;
    while (data->position < end) {
        leftChannel = sampledata_detail::toSample(data->readFloat());
        output.writeShort(leftChannel);
        rightChannel = sampledata_detail::toSample(data->readFloat());
        output.writeShort(rightChannel);
    }
    data->position = 0;
}

}  // namespace heron::events

RUNTIME_REGISTER_CLASS(heron::events::SampleDataEvent, "heron.events.SampleDataEvent", heron::events::Event) {
    using heron::events::SampleDataEvent;
    c.field("data", &SampleDataEvent::data)
        .field("position", &SampleDataEvent::position)
        .field("leftChannel", &SampleDataEvent::leftChannel)
        .field("rightChannel", &SampleDataEvent::rightChannel);
    c.method("getBufferSize", &SampleDataEvent::getBufferSize);
    c.method("getSamples", 1, [](SampleDataEvent& e, runtime::Args a) -> runtime::Value {
        e.getSamples(*runtime::arg<runtime::Ref<heron::utils::ByteArray>>(a, 0));
        return runtime::Value();
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<SampleDataEvent>(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, false),
                                              runtime::argOr(a, 2, false));
    });
}

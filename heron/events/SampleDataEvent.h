// The sound system's request for generated samples ("sampleData"). Listeners write frames of two
// 32-bit floats (left, right) into `data`; the sound channel then asks how many frames there are
// and converts them to 16-bit samples for playback, and dispatches the same event again.
#pragma once

#include <cstdint>
#include <string>

#include "heron/events/Event.h"
#include "heron/utils/ByteArray.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace heron::events {

class SampleDataEvent : public Event {
    RUNTIME_CLASS(SampleDataEvent);

    explicit SampleDataEvent(runtime::EmptyInit e) : Event(e) {}
    explicit SampleDataEvent(std::string type, bool bubbles = false, bool cancelable = false);

    // Frames in `data`; throws heron::errors::Error for 1 to 2047 frames or more than 8192.
    [[nodiscard]] int32_t getBufferSize() const;
    // Writes the frames of `data` to `output` as 16-bit samples, from the output's start.
    void getSamples(utils::ByteArray& output);

    runtime::Ref<utils::ByteArray> data;
    double position = 0;
    int32_t leftChannel = 0;
    int32_t rightChannel = 0;
};

}  // namespace heron::events

// Helpers for the media entry tests: byte buffers the entries can work on, calls by entry name,
// and generated sound data.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "runtime/NativeEntry.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace media_test {

class TestBytes : public runtime::Object, public runtime::native::ByteBlock {
public:
    TestBytes() = default;
    explicit TestBytes(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    const uint8_t* blockData() const override { return data.data(); }
    uint8_t* blockData() override { return data.data(); }
    size_t blockLength() const override { return data.size(); }
    void blockAssign(std::vector<uint8_t> bytes) override { data = std::move(bytes); }
    std::vector<uint8_t> data;
};

inline runtime::Ref<TestBytes> bytes(std::vector<uint8_t> data = {}) { return runtime::make<TestBytes>(std::move(data)); }

// The registered entry `name`, typed by its signature; fails the test when it is missing.
template <runtime::native::Signature S>
runtime::native::FunctionType<S> entry(const char* name) {
    const auto* e = runtime::native::findEntry(name);
    EXPECT_NE(e, nullptr) << name;
    if (!e) return nullptr;
    EXPECT_EQ(e->signature, std::string(S.text)) << name;
    return reinterpret_cast<runtime::native::FunctionType<S>>(e->function);
}

inline void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
inline void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A RIFF WAVE file of a sine tone; `formatTag` other than 1 makes files the decoder must refuse.
inline std::vector<uint8_t> makeWave(int channels, int bits, int rate, int frames, int formatTag = 1, double hz = 440.0) {
    std::vector<uint8_t> pcm;
    for (int f = 0; f < frames; ++f) {
        const double s = std::sin(2.0 * M_PI * hz * f / rate) * 0.5;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                pcm.push_back(static_cast<uint8_t>(128 + std::lround(s * 127)));
            } else {
                const auto v = static_cast<int32_t>(std::lround(s * 32767));
                for (int b = 0; b < bits / 8; ++b) pcm.push_back(static_cast<uint8_t>((v << (bits - 16)) >> (8 * b)));
            }
        }
    }
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    putU32(out, static_cast<uint32_t>(36 + pcm.size()));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, static_cast<uint32_t>(formatTag));
    putU16(out, static_cast<uint32_t>(channels));
    putU32(out, static_cast<uint32_t>(rate));
    putU32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    putU16(out, static_cast<uint32_t>(channels * bits / 8));
    putU16(out, static_cast<uint32_t>(bits));
    putTag(out, "data");
    putU32(out, static_cast<uint32_t>(pcm.size()));
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

// An Ogg Vorbis stream of a sine tone, encoded here with libvorbisenc.
std::vector<uint8_t> makeVorbis(int channels, int rate, int frames);

// Interleaved 16-bit samples → the strength of `hz` in them (Goertzel power per sample).
double tonePower(std::span<const int16_t> samples, int channels, int rate, double hz);

}  // namespace media_test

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
#include "SoundFixtures.h"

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

using testsupport::makeUnseekableVorbis;
using testsupport::makeVorbis;
using testsupport::makeWave;
using testsupport::oggGranule;
using testsupport::oggPages;
using testsupport::putTag;
using testsupport::putU16;
using testsupport::putU32;
using testsupport::tonePower;

}  // namespace media_test

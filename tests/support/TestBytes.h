// A minimal byte buffer for tests of native entries that read or fill byte blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/NativeEntry.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace testsupport {

class TestBytes : public runtime::Object, public runtime::native::ByteBlock {
public:
    TestBytes() = default;
    explicit TestBytes(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    explicit TestBytes(std::string_view s) : bytes(s.begin(), s.end()) {}

    [[nodiscard]] const uint8_t* blockData() const override { return bytes.data(); }
    [[nodiscard]] uint8_t* blockData() override { return bytes.data(); }
    [[nodiscard]] size_t blockLength() const override { return bytes.size(); }
    void blockAssign(std::vector<uint8_t> b) override { bytes = std::move(b); }

    [[nodiscard]] std::string text() const { return {bytes.begin(), bytes.end()}; }

    std::vector<uint8_t> bytes;
};

inline runtime::Value bytesValue(std::vector<uint8_t> b = {}) {
    return runtime::Value(runtime::make<TestBytes>(std::move(b)));
}

inline TestBytes* asTestBytes(const runtime::Value& v) { return dynamic_cast<TestBytes*>(v.asObject().get()); }

}  // namespace testsupport

// A byte buffer plus an offset into it, kept in an object so that the GL binding and the shader
// uniforms can hold one pointer and refill it (`set`) before each native call that takes memory.
// BytePointer is the value; copies share one BytePointerData.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/Bytes.h"

namespace wren::utils {

class BytePointerData : public runtime::Object {
    RUNTIME_CLASS(BytePointerData);

    explicit BytePointerData(runtime::Ref<Bytes> bytes = nullptr, int32_t offset = 0)
        : bytes(std::move(bytes)), offset(offset) {}

    runtime::Ref<Bytes> bytes;
    int32_t offset = 0;
};

class BytePointer {
public:
    // No data at all: the null pointer value.
    BytePointer() = default;
    explicit BytePointer(runtime::Ref<Bytes> bytes, int32_t offset = 0)
        : __data(runtime::make<BytePointerData>(std::move(bytes), offset)) {}
    // The pointer whose value is this record (shared).
    explicit BytePointer(runtime::Ref<BytePointerData> data) : __data(std::move(data)) {}

    // Points `pointer` at `buffer` (which wins over `bytes`), or at `bytes`, or, when neither is
    // given but a view is, into the view's buffer at the view's offset; `offset` adds to that.
    // A pointer without data gets one.
    static void set(BytePointer& pointer, const runtime::Ref<Bytes>& bytes = nullptr,
                    const runtime::Ref<ArrayBufferView>& view = nullptr, const runtime::Ref<Bytes>& buffer = nullptr,
                    std::optional<int32_t> offset = std::nullopt);

    [[nodiscard]] BytePointerData* get() const noexcept { return __data.get(); }
    [[nodiscard]] bool isNull() const noexcept { return !__data; }
    BytePointerData* operator->() const noexcept { return __data.get(); }

private:
    runtime::Ref<BytePointerData> __data;
};

}  // namespace wren::utils

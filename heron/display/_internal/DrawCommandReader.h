// The cursor with which renderers replay a draw command buffer. The buffer keeps no argument
// counts, so the reader keeps one position per argument array and moves each past the previous
// command's arguments when the next command is entered: every command that carries arguments
// must be entered, read or not, or every later read in its arrays is shifted.
#pragma once

#include <cstdint>

#include "heron/display/_internal/DrawCommandBuffer.h"
#include "runtime/Value.h"

namespace heron::display::_internal {

class DrawCommandReader {
public:
    explicit DrawCommandReader(const DrawCommandBuffer* buffer);

    void enterCommand(DrawCommandType type);
    void destroy();
    void reset();

    // Argument k of the current command in one array; past the end gives the type's default.
    [[nodiscard]] bool readBool(int32_t k) const;
    [[nodiscard]] int32_t readInt(int32_t k) const;
    [[nodiscard]] double readFloat(int32_t k) const;
    [[nodiscard]] DrawCommandBuffer::FloatList readFloatList(int32_t k) const;
    [[nodiscard]] DrawCommandBuffer::IntList readIntList(int32_t k) const;
    [[nodiscard]] const runtime::Value& readObject(int32_t k) const;
    // An object argument taken as the class the caller expects; another class reads as null.
    template <class T>
    [[nodiscard]] T* readObjectAs(int32_t k) const {
        return dynamic_cast<T*>(readObject(k).asObject().get());
    }

    const DrawCommandBuffer* buffer = nullptr;
    int32_t bPos = 0;
    int32_t iiPos = 0;
    int32_t iPos = 0;
    int32_t ffPos = 0;
    int32_t fPos = 0;
    int32_t oPos = 0;
    DrawCommandType prev = DrawCommandType::UNKNOWN;
    // Kept with the others; nothing moves or reads it.
    int32_t tsPos = 0;
};

}  // namespace heron::display::_internal

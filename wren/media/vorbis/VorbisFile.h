// An open Ogg Vorbis stream of the native library, decoded a block at a time: the native audio
// source streams a buffer that names one, pulling PCM with `read` and asking for positions and
// totals. The system opens no stream itself; a handle comes from outside.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/utils/Bytes.h"

namespace wren::media::vorbis {

class VorbisFile : public runtime::Object {
    RUNTIME_CLASS(VorbisFile);

    explicit VorbisFile(runtime::Value handle = nullptr) : handle(std::move(handle)) {}

    // Decodes up to `length` bytes of PCM into `buffer` at `position`; the bytes written, 0 at
    // the end of the stream, negative on a decoding error. Defaults: 4096 bytes of 16-bit
    // little-endian signed samples.
    int32_t read(const runtime::Value& buffer, int32_t position, std::optional<int32_t> length = std::nullopt,
                 std::optional<bool> bigEndianPacking = std::nullopt, std::optional<int32_t> wordSize = std::nullopt,
                 std::optional<bool> isSigned = std::nullopt);
    // Sample frames; 0 when the native side gives no answer.
    [[nodiscard]] int64_t pcmTell();
    [[nodiscard]] int64_t pcmTotal(std::optional<int32_t> bitstream = std::nullopt);
    int32_t timeSeek(double s);
    [[nodiscard]] double timeTell();

    int32_t bitstream = 0;
    runtime::Value handle;
};

}  // namespace wren::media::vorbis

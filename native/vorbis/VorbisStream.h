// An open Ogg Vorbis stream: the "o" handle that the Vorbis entries take. The entry table has no
// entry that opens one; the native layer opens streams itself (whole-sound decoding uses one too)
// and hands them out as handles.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace native::vorbis {

class VorbisStream : public runtime::Object {
public:
    // Null when the bytes are not an Ogg Vorbis stream; `error` then says why.
    [[nodiscard]] static runtime::Ref<VorbisStream> openBytes(std::vector<uint8_t> bytes, std::string* error = nullptr);
    [[nodiscard]] static runtime::Ref<VorbisStream> openFile(const std::string& path, std::string* error = nullptr);
    // Whether the bytes end where the last logical stream does: the last whole page carries the
    // end-of-stream mark. A file cut short anywhere after its headers does not.
    [[nodiscard]] static bool endsWithWholeStream(std::span<const uint8_t> bytes);

    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;
    ~VorbisStream() override;

    // Null when `link` names no logical stream (-1: the current one).
    [[nodiscard]] const vorbis_info* info(int link);
    [[nodiscard]] ogg_int64_t pcmTotal(int link);
    [[nodiscard]] ogg_int64_t pcmTell();
    [[nodiscard]] double timeTell();
    // The logical stream the next read decodes from.
    [[nodiscard]] int currentLink() const noexcept { return file_.current_link; }
    // 0 on success. After a failure the stream reads nothing until a seek succeeds.
    int timeSeek(double seconds);
    // Decodes at most `length` bytes of PCM; 0 at the end, negative on error (also while the
    // last seek has failed).
    long read(uint8_t* out, int length, bool bigEndian, int wordSize, bool isSigned, int* link);

private:
    VorbisStream() = default;

    OggVorbis_File file_{};
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    bool open_ = false;
    bool seekFailed_ = false;

    static size_t readCallback(void* out, size_t size, size_t count, void* self);
    static int seekCallback(void* self, ogg_int64_t offset, int whence);
    static long tellCallback(void* self);
};

}  // namespace native::vorbis

// The Ogg Vorbis block: positions, totals, reads and seeks on an open VorbisStream handle.
#include "native/common/ByteAccess.h"
#include "native/vorbis/VorbisStream.h"
#include "runtime/NativeEntry.h"

namespace native::vorbis {
namespace {
namespace vorbis_entries {

using runtime::Value;

VorbisStream* streamOf(const Value& handle) { return dynamic_cast<VorbisStream*>(handle.asObject().get()); }

// A 64-bit frame count as the caller reads it: the low and high 32 bits.
Value splitCount(ogg_int64_t count) {
    const auto bits = static_cast<uint64_t>(count);
    return makeIntPair("low", static_cast<int32_t>(static_cast<uint32_t>(bits)), "high",
                       static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

Value pcmTell(const Value& handle) {
    auto* s = streamOf(handle);
    if (!s) return nullptr;
    const ogg_int64_t at = s->pcmTell();
    return at < 0 ? Value() : splitCount(at);
}

Value pcmTotal(const Value& handle, int32_t link) {
    auto* s = streamOf(handle);
    if (!s) return nullptr;
    const ogg_int64_t total = s->pcmTotal(link);
    return total < 0 ? Value() : splitCount(total);
}

// Decodes into bytes[position, position + length); a window outside the bytes is refused with
// the decoder's own invalid-argument code, so the caller's fill loop stops.
Value read(const Value& handle, const Value& bytes, int32_t position, int32_t length, bool bigEndian, int32_t wordSize,
           bool isSigned) {
    auto* s = streamOf(handle);
    if (!s) return nullptr;
    int link = s->currentLink();
    long result = OV_EINVAL;
    auto* block = runtime::native::byteBlockOf(bytes);
    if (block && position >= 0 && length >= 0 && (wordSize == 1 || wordSize == 2)) {
        const size_t size = block->blockLength();
        if (static_cast<size_t>(position) <= size && static_cast<size_t>(length) <= size - position) {
            result = length == 0 ? 0 : s->read(block->blockData() + position, length, bigEndian, wordSize, isSigned, &link);
        }
    }
    return makeIntPair("bitstream", link, "returnValue", static_cast<int32_t>(result));
}

int32_t timeSeek(const Value& handle, double seconds) {
    auto* s = streamOf(handle);
    return s ? s->timeSeek(seconds) : OV_EINVAL;
}

double timeTell(const Value& handle) {
    auto* s = streamOf(handle);
    return s ? s->timeTell() : static_cast<double>(OV_EINVAL);
}

}  // namespace vorbis_entries
}  // namespace

NATIVE_ENTRY(wren_vorbis_file_pcm_tell, vorbis_entries::pcmTell);
NATIVE_ENTRY(wren_vorbis_file_pcm_total, vorbis_entries::pcmTotal);
NATIVE_ENTRY(wren_vorbis_file_read, vorbis_entries::read);
NATIVE_ENTRY(wren_vorbis_file_time_seek, vorbis_entries::timeSeek);
NATIVE_ENTRY(wren_vorbis_file_time_tell, vorbis_entries::timeTell);

}  // namespace native::vorbis

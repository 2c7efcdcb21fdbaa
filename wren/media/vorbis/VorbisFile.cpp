#include "wren/media/vorbis/VorbisFile.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::media::vorbis {

using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(VorbisFile, "wren.media.vorbis.VorbisFile", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    c.field("bitstream", &VorbisFile::bitstream)
        .field("handle", &VorbisFile::handle)
        .constructor([](Args a) { return runtime::make<VorbisFile>(arg<Value>(a, 0)); })
        .method("read", 6, [](VorbisFile& f, Args a) {
            return Value(f.read(arg<Value>(a, 0), arg<int32_t>(a, 1), arg<std::optional<int32_t>>(a, 2),
                                arg<std::optional<bool>>(a, 3), arg<std::optional<int32_t>>(a, 4),
                                arg<std::optional<bool>>(a, 5)));
        })
        .method("pcmTell", 0, [](VorbisFile& f, Args) { return Value::fromInt64(f.pcmTell()); })
        .method("pcmTotal", 1, [](VorbisFile& f, Args a) { return Value::fromInt64(f.pcmTotal(arg<std::optional<int32_t>>(a, 0))); })
        .method("timeSeek", &VorbisFile::timeSeek)
        .method("timeTell", &VorbisFile::timeTell);
}

namespace {
namespace vorbis_file_detail {

// The 64-bit count the native side splits into its low and high 32 bits.
int64_t joinHalves(const Value& answer) {
    if (answer.isNull()) return 0;
    const auto low = static_cast<uint32_t>(answer.field("low").toInt32());
    const auto high = static_cast<uint32_t>(answer.field("high").toInt32());
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// A field of the answer record; a missing one reads as 0.
int32_t intField(const Value& record, const char* name) { return record.hasField(name) ? record.field(name).toInt32() : 0; }

}  // namespace vorbis_file_detail
}  // namespace

int32_t VorbisFile::read(const Value& buffer, int32_t position, std::optional<int32_t> length, std::optional<bool> bigEndianPacking,
                         std::optional<int32_t> wordSize, std::optional<bool> isSigned) {
    const Value answer = N::wren_vorbis_file_read(handle, buffer, position, length.value_or(4096), bigEndianPacking.value_or(false),
                                                  wordSize.value_or(2), isSigned.value_or(true));
    if (answer.isNull()) return 0;
    bitstream = vorbis_file_detail::intField(answer, "bitstream");
    return vorbis_file_detail::intField(answer, "returnValue");
}

int64_t VorbisFile::pcmTell() { return vorbis_file_detail::joinHalves(N::wren_vorbis_file_pcm_tell(handle)); }

int64_t VorbisFile::pcmTotal(std::optional<int32_t> stream) {
    return vorbis_file_detail::joinHalves(N::wren_vorbis_file_pcm_total(handle, stream.value_or(-1)));
}

int32_t VorbisFile::timeSeek(double s) { return N::wren_vorbis_file_time_seek(handle, s); }
double VorbisFile::timeTell() { return N::wren_vorbis_file_time_tell(handle); }

}  // namespace wren::media::vorbis

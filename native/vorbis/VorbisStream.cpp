#include "native/vorbis/VorbisStream.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace native::vorbis {
namespace {
namespace vorbis_stream_detail {

std::string openError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
        case OV_EBADHEADER: return "corrupt Ogg Vorbis header";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EREAD: return "Ogg Vorbis data could not be read (truncated?)";
        case OV_EFAULT: return "Ogg Vorbis decoder fault";
        default: return "Ogg Vorbis stream could not be opened (" + std::to_string(code) + ")";
    }
}

}  // namespace vorbis_stream_detail
}  // namespace

size_t VorbisStream::readCallback(void* out, size_t size, size_t count, void* self) {
    auto* s = static_cast<VorbisStream*>(self);
    if (size == 0) return 0;
    const size_t left = s->bytes_.size() - s->position_;
    const size_t items = std::min(count, left / size);
    if (items == 0) return 0;  // also keeps an empty store's null data away from memcpy
    std::memcpy(out, s->bytes_.data() + s->position_, items * size);
    s->position_ += items * size;
    return items;
}

int VorbisStream::seekCallback(void* self, ogg_int64_t offset, int whence) {
    auto* s = static_cast<VorbisStream*>(self);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->position_);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes_.size());
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes_.size())) return -1;
    s->position_ = static_cast<size_t>(target);
    return 0;
}

long VorbisStream::tellCallback(void* self) { return static_cast<long>(static_cast<VorbisStream*>(self)->position_); }

runtime::Ref<VorbisStream> VorbisStream::openBytes(std::vector<uint8_t> bytes, std::string* error) {
    auto stream = runtime::Ref<VorbisStream>::adopt(new VorbisStream());
    stream->bytes_ = std::move(bytes);
    const ov_callbacks callbacks{&readCallback, &seekCallback, nullptr, &tellCallback};
    const int code = ov_open_callbacks(stream.get(), &stream->file_, nullptr, 0, callbacks);
    if (code != 0) {
        if (error) *error = vorbis_stream_detail::openError(code);
        return nullptr;
    }
    stream->open_ = true;
    // Every later call divides by a link's rate or counts on its channels and lengths.
    for (int link = 0; link < stream->file_.links; ++link) {
        const vorbis_info& info = stream->file_.vi[link];
        const bool lengthsKnown = !stream->file_.seekable || (stream->file_.pcmlengths[2 * link] >= 0 && stream->file_.pcmlengths[2 * link + 1] >= 0);
        if (info.rate <= 0 || info.channels <= 0 || !lengthsKnown) {
            if (error) *error = "Ogg Vorbis stream has an invalid rate, channel count or length";
            return nullptr;
        }
    }
    return stream;
}

runtime::Ref<VorbisStream> VorbisStream::openFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return openBytes(std::move(bytes), error);
}

bool VorbisStream::endsWithWholeStream(std::span<const uint8_t> bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    bool lastEnds = false;
    if (char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size())); buffer && !bytes.empty()) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
        ogg_page page;
        // Ends: each pass that goes on takes a page or skips bytes, out of a finite buffer.
        for (;;) {
            const long step = ogg_sync_pageseek(&sync, &page);
            if (step == 0) break;  // nothing left, or only part of a page
            if (step > 0) lastEnds = ogg_page_eos(&page) != 0;
        }
    }
    ogg_sync_clear(&sync);
    return lastEnds;
}

VorbisStream::~VorbisStream() {
    if (open_) ov_clear(&file_);
}

const vorbis_info* VorbisStream::info(int link) { return ov_info(&file_, link); }
ogg_int64_t VorbisStream::pcmTotal(int link) { return ov_pcm_total(&file_, link); }
ogg_int64_t VorbisStream::pcmTell() { return ov_pcm_tell(&file_); }
double VorbisStream::timeTell() {
    // After a failed seek the position is unknown (-1), and libvorbisfile would look for it in
    // the link before the first one.
    if (ov_pcm_tell(&file_) < 0) return OV_EINVAL;
    return ov_time_tell(&file_);
}
int VorbisStream::timeSeek(double seconds) {
    const int status = ov_time_seek(&file_, seconds);
    seekFailed_ = status != 0;
    return status;
}

long VorbisStream::read(uint8_t* out, int length, bool bigEndian, int wordSize, bool isSigned, int* link) {
    // A failed seek can leave libvorbisfile between links with no rate or channels to decode by.
    if (seekFailed_) return OV_EINVAL;
    return ov_read(&file_, reinterpret_cast<char*>(out), length, bigEndian ? 1 : 0, wordSize, isSigned ? 1 : 0, link);
}

}  // namespace native::vorbis

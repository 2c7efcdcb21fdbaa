// Generated sound files for the tests and benchmarks: RIFF WAVE and Ogg Vorbis sine tones, and a measure of a
// tone's strength in decoded samples.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

inline void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
inline void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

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
inline std::vector<uint8_t> makeVorbis(int channels, int rate, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    std::vector<uint8_t> out;
    auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
            }
        }
    };
    constexpr int kChunk = 1024;
    for (int done = 0; done < frames; done += kChunk) {
        const int n = std::min(kChunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i) {
            const float s = static_cast<float>(std::sin(2.0 * M_PI * 440.0 * (done + i) / rate) * 0.5);
            for (int c = 0; c < channels; ++c) buffer[c][i] = s;
        }
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The pages of an Ogg stream, each header and body together, in file order.
inline std::vector<std::vector<uint8_t>> oggPages(const std::vector<uint8_t>& stream) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(stream.size()));
    std::copy(stream.begin(), stream.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(stream.size()));
    std::vector<std::vector<uint8_t>> pages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        std::vector<uint8_t> bytes(page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
        pages.push_back(std::move(bytes));
    }
    ogg_sync_clear(&sync);
    return pages;
}

// The granule position an Ogg page declares (0 on the header pages of a Vorbis stream).
inline int64_t oggGranule(const std::vector<uint8_t>& page) {
    uint64_t g = 0;
    for (int i = 7; i >= 0; --i) g = g << 8 | page[6 + static_cast<size_t>(i)];
    return static_cast<int64_t>(g);
}

// A stream whose last page comes twice and whose other audio pages are gone: libvorbisfile
// opens it but cannot seek in it (it answers a bad-link error).
inline std::vector<uint8_t> makeUnseekableVorbis() {
    const auto pages = oggPages(makeVorbis(1, 8000, 1200));
    std::vector<uint8_t> broken;
    for (size_t i = 0; i + 1 < pages.size(); ++i) {
        if (oggGranule(pages[i]) == 0) broken.insert(broken.end(), pages[i].begin(), pages[i].end());
    }
    for (int copy = 0; copy < 2; ++copy) broken.insert(broken.end(), pages.back().begin(), pages.back().end());
    return broken;
}

// Interleaved 16-bit samples → the strength of `hz` in them (Goertzel power per sample).
inline double tonePower(std::span<const int16_t> samples, int channels, int rate, double hz) {
    const double k = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t i = 0; i < samples.size(); i += static_cast<size_t>(channels), ++n) {
        const double s0 = samples[i] / 32768.0 + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (n == 0) return 0;
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(n * n);
}

}  // namespace testsupport

// An open Ogg Vorbis stream as the streaming entries use it: reads of any window, seeks to any
// time, positions and totals, in an order the input chooses.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "TestBytes.h"
#include "native/vorbis/VorbisStream.h"
#include "runtime/NativeEntry.h"

namespace {

template <runtime::native::Signature S>
runtime::native::FunctionType<S> entry(const char* name) {
    const auto* e = runtime::native::findEntry(name);
    fuzzsupport::require(e && e->signature == S.text, "the Vorbis entries are registered");
    return reinterpret_cast<runtime::native::FunctionType<S>>(e->function);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const auto steps = in.ConsumeBytes<uint8_t>(8);
    const auto seconds = in.ConsumeFloatingPoint<double>();
    auto stream = native::vorbis::VorbisStream::openBytes(in.ConsumeRemainingBytes<uint8_t>());
    if (!stream) return 0;
    static const auto read = entry<"ooiibibo">("wren_vorbis_file_read");
    static const auto seek = entry<"odi">("wren_vorbis_file_time_seek");
    static const auto tell = entry<"od">("wren_vorbis_file_time_tell");
    static const auto pcmTell = entry<"oo">("wren_vorbis_file_pcm_tell");
    static const auto pcmTotal = entry<"oio">("wren_vorbis_file_pcm_total");
    const runtime::Value handle(stream);
    const runtime::Value target = testsupport::bytesValue(std::vector<uint8_t>(4096));
    for (uint8_t step : steps) {
        switch (step % 5) {
            case 0: (void)read(handle, target, step % 7, 4096 - step % 7, step & 8, 1 + (step >> 4 & 1), step & 32); break;
            case 1: (void)seek(handle, seconds * (step >> 3)); break;
            case 2: (void)tell(handle); break;
            case 3: (void)pcmTell(handle); break;
            case 4: (void)pcmTotal(handle, (step >> 3) - 1); break;
        }
    }
    return 0;
}

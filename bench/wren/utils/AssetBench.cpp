#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "ZipBuilder.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/AssetManifest.h"

namespace {

runtime::Ref<wren::utils::Bytes> bytesOf(const std::vector<uint8_t>& v) {
    auto b = wren::utils::Bytes::alloc(static_cast<int32_t>(v.size()));
    std::copy(v.begin(), v.end(), b->getData());
    return b;
}

// Reading a bundle of 64 entries of 4 KiB: state.range(0) is 1 when each entry's sizes follow
// its data, which makes the reader search for the descriptor and inflate while it reads.
void BM_AssetBundleExtract(benchmark::State& state) {
    wren::_internal::backend::native::NativeCFFI::__init();
    testsupport::ZipBuilder zip;
    for (int i = 0; i < 64; ++i) {
        std::string content(4096, static_cast<char>('a' + i % 26));
        zip.deflated("data/file" + std::to_string(i) + ".bin", content, state.range(0) == 1);
    }
    const auto archive = bytesOf(zip.build());
    bench::AllocScope allocs;
    for (auto _ : state) benchmark::DoNotOptimize(wren::utils::AssetBundle::fromBytes(archive));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * archive->length);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AssetBundleExtract)->Arg(0)->Arg(1);

// A manifest of state.range(0) entries read and turned into a library, as at start-up.
void BM_AssetManifestToLibrary(benchmark::State& state) {
    std::string json = R"({"rootPath": "../assets", "assets": [)";
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (i) json += ",";
        json += R"({"id": "assets/images/tile)" + std::to_string(i) + R"(.png", "path": "images/tile)" + std::to_string(i) +
                R"(.png", "type": "IMAGE", "size": 1234, "preload": true})";
    }
    json += "]}";
    for (auto _ : state) {
        auto manifest = wren::utils::AssetManifest::parse(json, std::string("/opt/quobbler/manifest"));
        benchmark::DoNotOptimize(wren::utils::AssetLibrary::fromManifest(manifest));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AssetManifestToLibrary)->Arg(500);

}  // namespace

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "heron/net/SharedObject.h"
#include "runtime/FileSystem.h"
#include "wren/system/System.h"
#include "wren/utils/Serializer.h"
#include "wren/utils/Unserializer.h"

namespace {

using runtime::Value;

// Save data shaped like the game's: many records of a few fields each, repeating field names and
// some values, grown until its text is about 1 MB.
Value saveData(size_t targetBytes) {
    Value data = Value::object();
    Value stages = Value::array();
    data.asAnonymous()->set("stages", stages);
    data.asAnonymous()->set("volume", 0.7);
    data.asAnonymous()->set("mute", false);
    for (int32_t i = 0; wren::utils::Serializer::run(data).size() < targetBytes; ++i) {
        for (int32_t j = 0; j < 256; ++j, ++i) {
            Value stage = Value::object();
            stage.asAnonymous()->set("name", "stage-" + std::to_string(i));
            stage.asAnonymous()->set("done", i % 3 != 0);
            stage.asAnonymous()->set("score", 1000.25 * i);
            stage.asAnonymous()->set("turns", i % 40);
            stage.asAnonymous()->set("note", "won with a wide shot & a bounce");
            stage.asAnonymous()->set("shots", Value::array({i, nullptr, nullptr, 0.5 + i}));
            stages.asArray()->edit().push_back(stage);
        }
    }
    return data;
}

const Value& oneMegabyteSave() {
    static const Value data = saveData(1 << 20);
    return data;
}

void BM_SaveWrite1MB(benchmark::State& state) {
    const Value& data = oneMegabyteSave();
    size_t bytes = 0;
    bench::AllocScope allocs;
    for (auto _ : state) {
        std::string text = wren::utils::Serializer::run(data);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["allocs/iter"] = static_cast<double>(allocs.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveWrite1MB)->Unit(benchmark::kMillisecond);

void BM_SaveRead1MB(benchmark::State& state) {
    const std::string text = wren::utils::Serializer::run(oneMegabyteSave());
    bench::AllocScope allocs;
    for (auto _ : state) {
        Value back = wren::utils::Unserializer::run(text);
        benchmark::DoNotOptimize(back.asObject().get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
    state.counters["allocs/iter"] = static_cast<double>(allocs.count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveRead1MB)->Unit(benchmark::kMillisecond);

// A shared object's flush: encoding plus the atomic replace of the file (write, sync, rename).
void BM_SaveFlush1MB(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "quobbler-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    wren::system::System::__applicationStorageDirectory = folder + "/";
    auto so = runtime::make<heron::net::SharedObject>();
    so->__localPath = "Co";
    so->__name = "save";
    so->data = oneMegabyteSave();
    for (auto _ : state) {
        if (so->flush() != Value(0)) state.SkipWithError("flush failed");
    }
    const auto size = runtime::fs::stat(heron::net::SharedObject::__getPath("Co", "save"));
    state.SetBytesProcessed(static_cast<int64_t>(size ? size->size : 0) * state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFlush1MB)->Unit(benchmark::kMillisecond);

}  // namespace

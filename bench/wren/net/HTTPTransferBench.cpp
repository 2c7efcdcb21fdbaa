// Fifty transfers at once from a loopback server: through the typed requests (worker loop,
// finish records, promises settled on the main thread), and the same transfers driven straight
// through the native multi entries, which shows what the layers above add.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../../../tests/support/LoopbackServer.h"
#include "AllocCounter.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/net/_HTTPRequest_Bytes.h"

namespace {
namespace http_transfer_bench {

constexpr int kTransfers = 50;
const std::string kBody(16 * 1024, 'q');

testsupport::LoopbackServer& server() {
    static testsupport::LoopbackServer s([](const std::string&) { return testsupport::LoopbackServer::ok(kBody); });
    return s;
}

void BM_TypedRequests50(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    wren::_internal::backend::native::NativeCFFI::__init();
    auto app = runtime::make<wren::app::Application>();
    auto& backend = *app->__backend;
    const std::string url = server().url("/body");
    int64_t bytes = 0;
    bench::AllocScope allocs;
    for (auto _ : state) {
        std::vector<runtime::Ref<wren::app::Future>> futures;
        for (int i = 0; i < kTransfers; ++i) futures.push_back(runtime::make<wren::net::_HTTPRequest_Bytes>()->load(url));
        size_t settled = 0;
        while (settled < futures.size()) {
            backend.applicationEventInfo->type = 0;
            backend.applicationEventInfo->deltaTime = 16;
            backend.handleApplicationEvent();
            std::this_thread::yield();  // the worker and the server share the machine with this loop
            settled = 0;
            for (const auto& f : futures) settled += f->isComplete || f->isError ? 1 : 0;
        }
        for (const auto& f : futures) {
            if (!f->isComplete) state.SkipWithError("a transfer failed");
            else bytes += f->value.as<wren::utils::Bytes>()->length;
        }
    }
    // The main thread's: the worker and the server allocate on their own threads.
    state.counters["allocs/transfer"] = benchmark::Counter(static_cast<double>(allocs.count()) / kTransfers,
                                                           benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kTransfers);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TypedRequests50)->Unit(benchmark::kMillisecond)->UseRealTime();

template <runtime::native::Signature S>
runtime::native::FunctionType<S> entry(const char* name) {
    return reinterpret_cast<runtime::native::FunctionType<S>>(runtime::native::findEntry(name)->function);
}

// A byte block for the native write path to fill.
class Carrier : public runtime::Object, public runtime::native::ByteBlock {
public:
    const uint8_t* blockData() const override { return bytes.data(); }
    uint8_t* blockData() override { return bytes.data(); }
    size_t blockLength() const override { return bytes.size(); }
    void blockAssign(std::vector<uint8_t> b) override { bytes = std::move(b); }
    std::vector<uint8_t> bytes;
};

void BM_NativeMulti50(benchmark::State& state) {
    entry<"ii">("wren_curl_global_init")(3);
    const runtime::Value multi = entry<"o">("wren_curl_multi_init")();
    const std::string url = server().url("/body");
    int64_t bytes = 0;
    for (auto _ : state) {
        std::vector<runtime::Value> easies;
        for (int i = 0; i < kTransfers; ++i) {
            runtime::Value easy = entry<"o">("wren_curl_easy_init")();
            auto setopt = entry<"oiooi">("wren_curl_easy_setopt");
            setopt(easy, 10002, runtime::Value(url), runtime::Value());
            setopt(easy, 20011, runtime::Value(runtime::DynamicFunction([&bytes](std::span<const runtime::Value> a) {
                       bytes += a[1].toInt32();
                       return a[1];
                   })),
                   runtime::Value(runtime::make<Carrier>()));
            entry<"oooi">("wren_curl_multi_add_handle")(multi, easy, easy);
            easies.push_back(easy);
        }
        int finished = 0;
        while (finished < kTransfers) {
            entry<"oii">("wren_curl_multi_wait")(multi, 1000);
            entry<"oi">("wren_curl_multi_perform")(multi);
            while (!entry<"oo">("wren_curl_multi_info_read")(multi).isNull()) ++finished;
        }
        for (const auto& easy : easies) entry<"ov">("wren_curl_easy_cleanup")(easy);
    }
    state.SetItemsProcessed(state.iterations() * kTransfers);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_NativeMulti50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace http_transfer_bench
}  // namespace

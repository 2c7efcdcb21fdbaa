#include "wren/app/FutureWork.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

#include <span>
#include <string>

namespace wren::app {

int32_t FutureWork::minThreads = 0;
int32_t FutureWork::maxThreads = 1;
runtime::Ref<system::ThreadPool> FutureWork::threadPool;
runtime::Nullable<std::map<int32_t, FutureWork::PromiseRecord>> FutureWork::promises;

RUNTIME_REGISTER_CLASS(FutureWork, "wren.app.FutureWork", runtime::Object) {
    c.staticField("minThreads", &FutureWork::minThreads);
    c.staticField("maxThreads", &FutureWork::maxThreads);
    c.staticField("threadPool", &FutureWork::threadPool);
    c.staticMethod("run", 2, [](runtime::Args a) {
        FutureWork::run(runtime::arg<Future::Work>(a, 0), runtime::argOr<runtime::Ref<Promise>>(a, 1, nullptr),
                        system::WorkSource::ByName);
        return runtime::Value();
    });
    c.staticField("promises", [] {
        if (!FutureWork::promises) return runtime::Value();
        runtime::Value records = runtime::Value::object();
        for (const auto& [id, record] : *FutureWork::promises) {
            runtime::Value entry = runtime::Value::object();
            entry.setField("complete", runtime::toValue(record.complete));
            entry.setField("error", runtime::toValue(record.error));
            records.setField(std::to_string(id), entry);
        }
        return records;
    });
    c.staticMethod("threadPool_doWork", &FutureWork::threadPool_doWork);
    c.staticMethod("threadPool_onComplete", &FutureWork::threadPool_onComplete);
    c.staticMethod("threadPool_onError", &FutureWork::threadPool_onError);
}

void FutureWork::run(Future::Work work, const runtime::Ref<Promise>& promise, system::WorkSource source) {
    if (!threadPool) threadPool = runtime::make<system::ThreadPool>(minThreads, maxThreads, true);
    // The pool may be one a caller by name put here: its outcomes reach the promises all the same.
    const _Event_Dynamic_Void::Listener complete(&FutureWork::threadPool_onComplete);
    const _Event_Dynamic_Void::Listener error(&FutureWork::threadPool_onError);
    if (!threadPool->onComplete->has(complete)) threadPool->onComplete->add(complete);
    if (!threadPool->onError->has(error)) threadPool->onError->add(error);
    if (!promises) promises.emplace();
    // The work function is the job's state, so the worker's copy of the job carries it over.
    runtime::Value state{runtime::DynamicFunction([work = std::move(work)](std::span<const runtime::Value>) { return work(); })};
    const int32_t id = threadPool->run(&FutureWork::threadPool_doWork, std::move(state), source);
    (*promises)[id] = PromiseRecord{promise ? promise->completeListener() : nullptr, promise ? promise->errorListener() : nullptr};
}

void FutureWork::threadPool_doWork(const runtime::Value& state, system::WorkOutput* output) {
    if (!output) runtime::throwNullReference();
    runtime::Value result;
    try {
        result = state.call();
    } catch (...) {
        output->sendError(system::WorkOutput::caughtError_());
        return;
    }
    output->sendComplete(std::move(result));
}

namespace {
namespace future_work_detail {

// The record of the job whose report the pool is handling, taken out of the waiting list.
std::optional<FutureWork::PromiseRecord> takeActiveRecord() {
    if (!FutureWork::threadPool || !FutureWork::promises) return std::nullopt;
    system::JobData* job = FutureWork::threadPool->get___activeJob();
    if (!job) return std::nullopt;
    auto found = FutureWork::promises->find(job->id);
    if (found == FutureWork::promises->end()) return std::nullopt;
    FutureWork::PromiseRecord record = std::move(found->second);
    FutureWork::promises->erase(found);
    return record;
}

}  // namespace future_work_detail
}  // namespace

void FutureWork::threadPool_onComplete(const runtime::Value& result) {
    if (auto record = future_work_detail::takeActiveRecord(); record && record->complete) record->complete(result);
}

void FutureWork::threadPool_onError(const runtime::Value& error) {
    if (auto record = future_work_detail::takeActiveRecord(); record && record->error) record->error(error);
}

}  // namespace wren::app

// Runs the work of threaded futures on one shared worker pool, made on first use, and settles
// each future's promise with the outcome when the pool reports it on the main thread.
//
// The work function goes to the worker as the job's state and is only called there; its result
// travels back by value. It must not copy or return references that the main thread also holds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/app/Promise.h"
#include "wren/system/ThreadPool.h"

namespace wren::app {

class FutureWork : public runtime::Object {
    RUNTIME_CLASS(FutureWork);

public:
    FutureWork() = delete;

    // The outcome operations of one waiting promise.
    struct PromiseRecord {
        Future::Listener complete;
        Future::Listener error;
    };

    static void run(Future::Work work, const runtime::Ref<Promise>& promise,
                    system::WorkSource source = system::WorkSource::Layers);
    static void threadPool_doWork(const runtime::Value& state, system::WorkOutput* output);
    static void threadPool_onComplete(const runtime::Value& result);
    static void threadPool_onError(const runtime::Value& error);

    static int32_t minThreads;
    static int32_t maxThreads;
    static runtime::Ref<system::ThreadPool> threadPool;
    static runtime::Nullable<std::map<int32_t, PromiseRecord>> promises;
};

}  // namespace wren::app

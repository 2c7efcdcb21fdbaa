#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "ScopedAssign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/app/FutureWork.h"
#include "wren/system/ThreadPool.h"
#include "wren/system/WorkOutput.h"

using runtime::Ref;
using runtime::Value;
using wren::system::JobData;
using wren::system::ThreadPool;
using wren::system::WorkOutput;

namespace {
namespace thread_pool_test {

// The pool's reports as the main thread sees them: "C:msg", "E:msg", "P:msg".
struct Reports {
    std::vector<std::string> seen;
    explicit Reports(ThreadPool& pool) {
        pool.onComplete->add([this](const Value& v) { seen.push_back("C:" + text(v)); });
        pool.onError->add([this](const Value& v) { seen.push_back("E:" + text(v)); });
        pool.onProgress->add([this](const Value& v) { seen.push_back("P:" + text(v)); });
    }
    static std::string text(const Value& v) {
        auto e = v.as<runtime::Exception>();
        return e ? e->message() : v.toString();
    }
};

// Updates the pool until `done` holds; worker threads finish in their own time.
void pumpUntil(ThreadPool& pool, const std::function<bool()>& done) {
    ASSERT_TRUE(testsupport::eventually(done, [&] { pool.__update(16); }));
}

// Sends the state as the job's result in its first call.
void completeWithState(const Value& state, WorkOutput* output) { output->sendComplete(state); }

// Uses up processor time, about `seconds` of it.
void burn(double seconds) {
    const double until = ThreadPool::processorTime_() + seconds;
    volatile double sink = 0;
    while (ThreadPool::processorTime_() < until) sink = sink + 1;
}

}  // namespace thread_pool_test
}  // namespace



TEST(ThreadPool, RunRefusals) {
    auto pool = runtime::make<ThreadPool>(0, 1, false);
    try {
        (void)pool->run();
        FAIL();
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.message(), "run() requires doWork argument.");
    }
    std::string fromOther;
    std::thread other([&] {
        try {
            (void)pool->run(&thread_pool_test::completeWithState);
        } catch (const runtime::Exception& e) {
            fromOther = e.message();
        }
    });
    other.join();
    EXPECT_EQ(fromOther, "Call run() only from the main thread.");
    EXPECT_FALSE(pool->__jobQueue->hasNext());

    // The default work function stands in; ids follow one another; a null state becomes a record.
    pool->__doWork = [](const Value& state, WorkOutput* output) { output->sendComplete(Value(state.isAnonymous())); };
    const int32_t a = pool->run();
    const int32_t b = pool->run();
    EXPECT_EQ(b, a + 1);
    thread_pool_test::Reports reports(*pool);
    thread_pool_test::pumpUntil(*pool, [&] { return reports.seen.size() == 2; });
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"C:true", "C:true"}));
}

// The main thread written by name: the pool runs only on the thread named.
TEST(ThreadPool, MainThreadWrittenByName) {
    const runtime::ClassInfo* info = &ThreadPool::classInfo();
    const Value main = info->getStatic("__mainThread");
    ASSERT_FALSE(main.isNull());
    auto pool = runtime::make<ThreadPool>(0, 1);
    info->setStatic("__mainThread", Value());
    EXPECT_THROW((void)pool->run(&thread_pool_test::completeWithState, "x"), runtime::Exception);
    EXPECT_THROW(info->setStatic("__mainThread", Value(pool)), runtime::Exception) << "a pool is no thread";
    info->setStatic("__mainThread", main);
    EXPECT_NO_THROW((void)pool->run(&thread_pool_test::completeWithState, "x"));
}

// What the worker threads hold is read by name but never written: the threads, which report to
// their pool, and the mode, which decides whether a worker holds the jobs. A thread read by name
// does not keep working for a pool that is gone: the pool ends its threads as it ends.
TEST(ThreadPool, WhatTheWorkersHoldIsReadButNotWrittenByName) {
    const runtime::ClassInfo* info = &ThreadPool::classInfo();
    std::atomic<int32_t> calls{0};
    Value threads, idle;
    {
        auto pool = runtime::make<ThreadPool>(0, 1);
        pool->run([&](const Value&, WorkOutput*) { ++calls; });
        thread_pool_test::pumpUntil(*pool, [&] { return calls.load() > 0; });
        threads = info->getField(*pool, "__activeThreads");
        idle = info->getField(*pool, "__idleThreads");
        ASSERT_EQ(threads.fieldNames().size(), 1u);
        EXPECT_TRUE(idle.asArray() && idle.asArray()->items.empty());
        for (const char* name : {"__activeThreads", "__idleThreads", "__mode"}) {
            SCOPED_TRACE(name);
            for (const Value& v : {Value(), Value::object(), Value::array(), Value(false), info->getField(*pool, name)}) {
                EXPECT_THROW(info->setField(*pool, name, v), runtime::Exception);
                EXPECT_THROW(info->setProperty(*pool, name, v), runtime::Exception);
            }
        }
        EXPECT_EQ(pool->__activeThreads->size(), 1u);
        EXPECT_TRUE(pool->__mode);
    }
    const auto thread = threads.field(threads.fieldNames().front()).as<wren::system::Thread>();
    ASSERT_TRUE(thread);
    EXPECT_TRUE(thread->finished()) << "the thread read by name ended with its pool";
}

// The reports waiting for the main thread read by name while a worker posts them: each read is
// the queue as it stood, first report first, a copy that refuses edits and takes nothing away;
// the queue itself is not written by name.
TEST(ThreadPool, TheReportsWaitingAreReadByNameWhileAWorkerPostsThem) {
    constexpr int32_t kReports = 300;
    const runtime::ClassInfo* info = &ThreadPool::classInfo();
    auto pool = runtime::make<ThreadPool>(0, 1);
    thread_pool_test::Reports reports(*pool);
    const int32_t id = pool->run([](const Value&, WorkOutput* output) {
        for (int32_t i = 0; i < kReports; ++i) output->sendProgress(Value(i));
        output->sendComplete(Value("done"));
    });
    pool->__update(16);

    std::vector<std::string> wanted;
    for (int32_t i = 0; i < kReports; ++i) wanted.push_back("PROGRESS " + std::to_string(i));
    wanted.push_back("COMPLETE done");
    size_t reads = 0;
    std::vector<std::string> last;
    const bool whole = testsupport::eventually([&] {
        const Value read = info->getField(*pool, "__jobOutput");
        const runtime::Array* records = read.asArray();
        if (!records) return false;
        ++reads;
        std::vector<std::string> seen;
        for (const Value& record : records->items) {
            EXPECT_EQ(record.field("jobID"), Value(id));
            seen.push_back(record.field("event").toString() + " " + record.field("message").toString());
        }
        EXPECT_TRUE(std::equal(seen.begin(), seen.end(), wanted.begin(), wanted.begin() + std::min(seen.size(), wanted.size())))
            << "read " << reads << " is not the queue as it stood";
        EXPECT_THROW((void)read.asArray()->edit(), runtime::Exception) << "a copy made for the read";
        last = std::move(seen);
        return last.size() == wanted.size();
    });
    ASSERT_TRUE(whole) << last.size() << " of " << wanted.size() << " reports read";
    for (const Value& v : {Value(), Value::array(), info->getField(*pool, "__jobOutput")}) {
        EXPECT_THROW(info->setField(*pool, "__jobOutput", v), runtime::Exception);
    }

    pool->__update(16);
    ASSERT_EQ(reports.seen.size(), wanted.size()) << "the reads took nothing away";
    EXPECT_EQ(reports.seen.back(), "C:done");
    EXPECT_TRUE(info->getField(*pool, "__jobOutput").asArray()->items.empty());
}

TEST(ThreadPool, LastQueuedStartsFirstOneAtATime) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "main thread");
        auto pool = runtime::make<ThreadPool>(0, 1, threaded);
        thread_pool_test::Reports reports(*pool);
        std::vector<int32_t> ids;
        for (const char* name : {"first", "second", "third"}) ids.push_back(pool->run(&thread_pool_test::completeWithState, name));
        // While a listener runs, the pool's active job is the one reporting; only one is active.
        std::vector<bool> activeMatches;
        pool->onComplete->add([&](const Value&) {
            JobData* active = pool->get___activeJob();
            activeMatches.push_back(active && pool->__activeJobs->get_length() == 1 && pool->__activeJobs->get(active->id));
        });
        thread_pool_test::pumpUntil(*pool, [&] { return reports.seen.size() == 3; });
        EXPECT_EQ(reports.seen, (std::vector<std::string>{"C:third", "C:second", "C:first"}));
        EXPECT_EQ(activeMatches, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(pool->get___activeJob(), nullptr);
        EXPECT_FALSE(pool->__activeJobs->hasNext());
    }
}

TEST(ThreadPool, ThreadsAreReusedOrToldToExit) {
    // (0, 1): the second job runs on the thread of the first, which then stays idle.
    auto single = runtime::make<ThreadPool>(0, 1);
    thread_pool_test::Reports reports(*single);
    auto threadName = [](const Value&, WorkOutput* output) {
        output->sendComplete(Value(std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()))));
    };
    single->run(threadName);
    thread_pool_test::pumpUntil(*single, [&] { return reports.seen.size() == 1; });
    EXPECT_EQ(single->__idleThreads->size(), 1u);
    single->run(threadName);
    thread_pool_test::pumpUntil(*single, [&] { return reports.seen.size() == 2; });
    EXPECT_EQ(reports.seen[0], reports.seen[1]);
    EXPECT_NE(reports.seen[0], "C:" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())));
    EXPECT_EQ(single->__idleThreads->size(), 1u);

    // (0, 2) with two active jobs: the one finishing first leaves, the last one is kept. Each
    // job reports how many calls it took on its own thread.
    auto pair = runtime::make<ThreadPool>(0, 2);
    thread_pool_test::Reports pairReports(*pair);
    std::atomic<bool> releaseSlow{false};
    pair->run([&](const Value&, WorkOutput* output) {
        if (releaseSlow.load() && output->get_workIterations() > 1) output->sendComplete(Value("slow"));
    });
    pair->run([](const Value&, WorkOutput* output) { output->sendComplete(Value(output->get_workIterations())); });
    thread_pool_test::pumpUntil(*pair, [&] { return pairReports.seen.size() == 1; });
    EXPECT_EQ(pairReports.seen[0], "C:1");
    EXPECT_TRUE(pair->__idleThreads->empty());
    EXPECT_EQ(pair->__activeThreads->size(), 1u);
    releaseSlow = true;
    thread_pool_test::pumpUntil(*pair, [&] { return pairReports.seen.size() == 2; });
    EXPECT_EQ(pairReports.seen[1], "C:slow");
    EXPECT_EQ(pair->__idleThreads->size(), 1u);
    EXPECT_TRUE(pair->__activeThreads->empty());
}

TEST(ThreadPool, OneOutcomePerJob) {
    using Step = std::function<void(WorkOutput*)>;
    const Step complete = [](WorkOutput* o) { o->sendComplete(Value("done")); };
    const Step fail = [](WorkOutput* o) { o->sendError(Value("bad")); };
    const Step progress = [](WorkOutput* o) { o->sendProgress(Value("half")); };
    const Step raise = [](WorkOutput*) { throw runtime::Exception("thrown"); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {"progress, then complete once", {progress, progress, complete, progress, complete, fail}, {"P:half", "P:half", "C:done"}},
        {"error decides", {fail, complete, progress}, {"E:bad"}},
        {"a throw is the failure", {progress, raise}, {"P:half", "E:thrown"}},
        {"complete then throw", {complete, raise}, {"C:done"}},
    };
    for (bool threaded : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (threaded ? " (threaded)" : " (main thread)"));
            auto pool = runtime::make<ThreadPool>(0, 1, threaded);
            thread_pool_test::Reports reports(*pool);
            pool->run([steps = c.steps](const Value&, WorkOutput* output) {
                for (const auto& step : steps) step(output);
            });
            if (threaded) {
                thread_pool_test::pumpUntil(*pool, [&] { return !pool->__activeJobs->hasNext() && !pool->__jobQueue->hasNext(); });
            } else {
                pool->__update(16);  // started, worked and reported in one update
                EXPECT_FALSE(pool->__activeJobs->hasNext());
            }
            EXPECT_EQ(reports.seen, c.reports);
        }
    }
}

TEST(ThreadPool, AThrowingListenerDoesNotStallThePool) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "main thread");
        auto pool = runtime::make<ThreadPool>(0, 1, threaded);
        thread_pool_test::Reports reports(*pool);
        bool thrown = false;
        pool->onComplete->add([&](const Value&) {
            if (!thrown) {
                thrown = true;
                throw runtime::Exception("listener failed");
            }
        });
        pool->run(&thread_pool_test::completeWithState, "first");
        EXPECT_THROW(thread_pool_test::pumpUntil(*pool, [&] { return thrown; }), runtime::Exception);
        // The first job is over and its thread is free again, so the next job runs.
        EXPECT_FALSE(pool->__activeJobs->hasNext());
        pool->run(&thread_pool_test::completeWithState, "second");
        thread_pool_test::pumpUntil(*pool, [&] { return reports.seen.size() == 2; });
        EXPECT_EQ(reports.seen, (std::vector<std::string>{"C:first", "C:second"}));
    }
}

TEST(ThreadPool, MainThreadTurnsAlternate) {
    auto pool = runtime::make<ThreadPool>(0, 2, false);
    std::vector<std::string> turns;
    bool finish = false;
    auto work = [&](const Value& state, WorkOutput* output) {
        const std::string name = state.toString();
        if (output->get_workIterations() == 1) turns.push_back(name);
        if (finish) output->sendComplete(state);
    };
    pool->run(work, "queued first");
    pool->run(work, "queued last");
    for (int i = 0; i < 4; ++i) pool->__update(16);
    EXPECT_EQ(pool->__activeJobs->get_length(), 2u);
    EXPECT_EQ(turns, (std::vector<std::string>{"queued first", "queued last", "queued first", "queued last"}));
    finish = true;
    thread_pool_test::Reports reports(*pool);
    pool->__update(16);
    pool->__update(16);
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"C:queued first", "C:queued last"}));
    EXPECT_EQ(ThreadPool::__totalWorkPriority, 0.0);
}

TEST(ThreadPool, MainThreadTurnWithoutAnApplication) {
    // No window, no frame rate: the turn falls back to the minimum slice.
    // The clock is the whole process's, so a loaded machine can end a turn inside its first call;
    // such a turn is run again.
    runtime::Ref<ThreadPool> pool;
    int32_t calls = 0;
    for (int attempt = 0; attempt < 20 && calls < 2; ++attempt) {
        pool = runtime::make<ThreadPool>(0, 1, false);
        calls = 0;
        pool->run([&](const Value&, WorkOutput*) {
            ++calls;
            thread_pool_test::burn(ThreadPool::minimumTurn / 4);
        });
        pool->__update(16);
    }
    ASSERT_TRUE(pool->__activeJobs->hasNext());
    const JobData& job = *pool->__activeJobs->__jobs[0];
    EXPECT_GE(job.duration, ThreadPool::minimumTurn);
    EXPECT_GT(calls, 1);
    EXPECT_EQ(pool->get_workIterations(), calls);
}

TEST(ThreadPool, UnusableReportsAreDropped) {
    auto pool = runtime::make<ThreadPool>(0, 1, false);
    thread_pool_test::Reports reports(*pool);
    std::vector<std::string> runs;
    pool->onRun->add([&](const Value& v) { runs.push_back(v.toString()); });
    const int32_t id = pool->run([](const Value&, WorkOutput*) {});
    pool->__update(16);

    auto post = [&](const char* event, std::optional<int32_t> jobID, Value message) {
        wren::system::OutputRecord record;
        record.event = event;
        record.jobID = jobID;
        record.message = std::move(message);
        pool->__jobOutput.add(std::move(record));
    };
    post("COMPLETE", id + 1000, "unknown job");
    post("WORK", id, "run");
    post("OTHER", id, "ignored");
    post("COMPLETE", std::nullopt, "no job");
    pool->__update(16);
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_EQ(runs, (std::vector<std::string>{"run"}));
    post("COMPLETE", id, "finished");
    post("COMPLETE", id, "after the end");
    pool->__update(16);
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"C:finished"}));
}

TEST(ThreadPool, AThreadThatCannotStartFailsItsJob) {
    struct NoThreads : ThreadPool {
        runtime::Ref<wren::system::Thread> startThread_(std::function<void()>) override {
            throw runtime::Exception("Could not create thread");
        }
    };
    auto pool = runtime::make<NoThreads>();
    thread_pool_test::Reports reports(*pool);
    pool->run(&thread_pool_test::completeWithState, "never");
    pool->__update(16);
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"E:Could not create thread"}));
    EXPECT_FALSE(pool->__activeJobs->hasNext());
}

TEST(ThreadPool, AMessageWithoutAnEventDoesNotStopTheJob) {
    auto pool = runtime::make<ThreadPool>(0, 1);
    thread_pool_test::Reports reports(*pool);
    std::atomic<int32_t> iterations{0};
    std::atomic<bool> countersReset{false};
    std::atomic<bool> release{false};
    pool->run([&](const Value&, WorkOutput* output) {
        const int32_t now = output->get_workIterations();
        if (now <= iterations.load()) countersReset = true;
        iterations = now;
        if (release.load()) output->sendComplete(Value("kept going"));
    });
    thread_pool_test::pumpUntil(*pool, [&] { return iterations.load() > 3; });
    ASSERT_EQ(pool->__activeThreads->size(), 1u);
    pool->__activeThreads->begin()->second->sendMessage(wren::system::ThreadMessage{});
    const int32_t before = iterations.load();
    thread_pool_test::pumpUntil(*pool, [&] { return iterations.load() > before + 3; });
    release = true;
    thread_pool_test::pumpUntil(*pool, [&] { return !reports.seen.empty(); });
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"C:kept going"}));
    EXPECT_FALSE(countersReset.load());
}

namespace {
// Marks the end of the thread that last set it: thread-local objects are destroyed as their thread
// ends, before a join of it returns.
struct ThreadEndFlag {
    std::atomic<bool>* ended = nullptr;
    ~ThreadEndFlag() {
        if (ended) ended->store(true);
    }
};
thread_local ThreadEndFlag threadEndFlag;
}  // namespace

TEST(ThreadPool, DroppedWhileWorking) {
    // The worker takes the exit between two work calls and the pool waits for it: once the pool is
    // gone, so is the worker thread, and no call can follow.
    std::atomic<int32_t> calls{0};
    std::atomic<bool> workerEnded{false};
    {
        auto pool = runtime::make<ThreadPool>(0, 1);
        pool->run([&](const Value&, WorkOutput*) {
            threadEndFlag.ended = &workerEnded;
            ++calls;
        });
        thread_pool_test::pumpUntil(*pool, [&] { return calls.load() > 2; });
    }
    EXPECT_TRUE(workerEnded.load());
}

TEST(ThreadPool, ReachedByName) {
    const runtime::ClassInfo* info = runtime::ClassInfo::forName("wren.system.ThreadPool");
    ASSERT_NE(info, nullptr);
    Value pool{info->create(std::vector<Value>{Value(1), Value(3), Value(false)})};
    EXPECT_EQ(pool.field("minThreads"), Value(1));
    EXPECT_EQ(pool.field("maxThreads"), Value(3));
    EXPECT_EQ(pool.field("__mode"), Value(false));
    EXPECT_EQ(pool.field("workPriority"), Value(1.0));
    EXPECT_EQ(pool.field("workIterations"), Value(0));
    Value defaults{info->create()};
    EXPECT_EQ(defaults.field("__mode"), Value(true));
    EXPECT_EQ(Value(&ThreadPool::classInfo()).field("workLoad"), Value(0.5));
}

// Work a caller by name hands over never reaches a worker thread: a thread, a job of a threaded
// pool (the layers' own pools too), a future's threaded work. A pool of the main-thread mode
// takes it and works it in turns on the main thread.
// Work given by name reaches no worker, by whichever road it is handed over: a thread it would
// start is refused at once, a job it would put on a worker fails as a job that cannot start does.
// A pool of the main-thread mode takes the same work, through the pool or the shared future pool.
TEST(ThreadPool, WorkGivenByNameRunsOnTheMainThreadOnly) {
    const char* const refusal = "Work given by name runs on the main thread only: give it to a pool of the main-thread mode.";
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> ranElsewhere{false};
    Value body{runtime::DynamicFunction([&](std::span<const Value> args) {
        if (std::this_thread::get_id() != mainThread) ranElsewhere = true;
        if (args.size() == 2) args[1].as<WorkOutput>()->sendComplete(Value(7));
        return Value(7);
    })};
    const runtime::ClassInfo* pools = runtime::ClassInfo::forName("wren.system.ThreadPool");
    Value output{runtime::ClassInfo::forName("wren.system.WorkOutput")->create()};
    Value threaded{pools->create()};
    for (const Value& starter : {output, threaded}) {
        try {
            starter.field("createThread").call(std::vector<Value>{body});
            ADD_FAILURE() << "a thread started";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), refusal);
        }
    }

    // Through the pool's run, and as a job made by name and queued through the pool's own list.
    auto& pool = *threaded.as<ThreadPool>();
    thread_pool_test::Reports reports(pool);
    threaded.field("run").call(std::vector<Value>{body, Value()});
    Value job{runtime::ClassInfo::forName("wren.system.JobData")->create(std::vector<Value>{body, Value()})};
    threaded.field("__jobQueue").field("push").call(std::vector<Value>{job});
    Value written{runtime::make<JobData>(&thread_pool_test::completeWithState, Value("layers"))};
    written.setField("doWork", body);
    threaded.field("__jobQueue").field("push").call(std::vector<Value>{written});
    thread_pool_test::pumpUntil(pool, [&] { return reports.seen.size() == 3; });
    const std::string failed = std::string("E:") + refusal;
    EXPECT_EQ(reports.seen, (std::vector<std::string>{failed, failed, failed}));
    EXPECT_TRUE(pool.__activeThreads->empty());
    EXPECT_TRUE(pool.__idleThreads->empty());

    // Through a future on the shared pool: it fails as its job does.
    ScopedAssign<Ref<ThreadPool>> sharedPool(wren::app::FutureWork::threadPool, nullptr);
    const runtime::ClassInfo* futures = runtime::ClassInfo::forName("wren.app.Future");
    auto future = runtime::cast<wren::app::Future>(futures->create(std::vector<Value>{body, Value(true)}));
    thread_pool_test::pumpUntil(*wren::app::FutureWork::threadPool, [&] { return future->isError; });
    EXPECT_EQ(thread_pool_test::Reports::text(future->error), refusal);

    // A pool of the main-thread mode takes it, directly and as the shared pool.
    Value turns{pools->create(std::vector<Value>{Value(0), Value(1), Value(false)})};
    auto& turnsPool = *turns.as<ThreadPool>();
    thread_pool_test::Reports turnReports(turnsPool);
    turns.field("run").call(std::vector<Value>{body, Value()});
    thread_pool_test::pumpUntil(turnsPool, [&] { return !turnReports.seen.empty(); });
    EXPECT_EQ(turnReports.seen, (std::vector<std::string>{"C:7"}));
    Value(&wren::app::FutureWork::classInfo()).setField("threadPool", turns);
    auto inTurns = runtime::cast<wren::app::Future>(futures->create(std::vector<Value>{body, Value(true)}));
    thread_pool_test::pumpUntil(turnsPool, [&] { return inTurns->isComplete; });
    EXPECT_EQ(inTurns->value.toInt32(), 7);
    EXPECT_FALSE(ranElsewhere.load());
}

// What a thread's function throws ends that thread, told on standard error; the program goes on.
TEST(ThreadPool, AThreadsErrorEndsThatThreadOnly) {
    auto output = runtime::make<WorkOutput>();
    ::testing::internal::CaptureStderr();
    Ref<wren::system::Thread> started = output->createThread([] { throw runtime::Exception("thrown on the thread"); });
    ASSERT_TRUE(started);
    started->stop();
    EXPECT_TRUE(started->finished());
    started = nullptr;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("thrown on the thread"), std::string::npos);
}

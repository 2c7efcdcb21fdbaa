// The pool inside a running application: its update step rides on the application's update
// event, and the main-thread budget follows the main window's frame rate.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "EndsWithin.h"
#include "Eventually.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/app/Future.h"
#include "wren/app/FutureWork.h"
#include "wren/system/ThreadPool.h"
#include "wren/ui/Window.h"

using runtime::Ref;
using runtime::Value;
using wren::system::ThreadPool;
using wren::system::WorkOutput;

namespace pool_application_test {

// An application with one hidden software window running at 60 frames per second.
struct RunningApplication : ::testing::Test {
    void SetUp() override {
        application = runtime::make<wren::app::Application>();
        Value attributes = Value::object();
        attributes.setField("frameRate", 60);
        attributes.setField("hidden", true);
        Value context = Value::object();
        context.setField("hardware", false);
        attributes.setField("context", context);
        window = runtime::make<wren::ui::Window>(application.get(), attributes);
        application->addWindow_(window);
    }
    void TearDown() override {
        window = nullptr;
        application = nullptr;
    }

    // The application's update, as the native loop delivers it.
    void update() { application->onUpdate->dispatch(16); }

    [[nodiscard]] size_t registrations(ThreadPool& pool) const {
        const auto listener = wren::app::_Event_Int_Void::Listener::bind(&pool, &ThreadPool::__update);
        size_t count = 0;
        for (const auto& r : application->onUpdate->__listeners) count += r->listener == listener ? 1 : 0;
        return count;
    }

    Ref<wren::app::Application> application;
    Ref<wren::ui::Window> window;
};

// A main-thread job that never finishes; it records how long each of its calls took.
struct SpinningJob {
    std::vector<double> callTimes;
    std::vector<double> startTimes, endTimes;
    wren::system::JobData::DoWork work() {
        return [this](const Value&, WorkOutput*) {
            const double start = ThreadPool::processorTime_();
            startTimes.push_back(start);
            // Short against the smallest budget, so other threads of the process adding to its processor
            // time cannot make one call use up a whole turn.
            const double until = start + 0.0001;
            volatile double sink = 0;
            while (ThreadPool::processorTime_() < until) sink = sink + 1;
            endTimes.push_back(ThreadPool::processorTime_());
            callTimes.push_back(endTimes.back() - start);
        };
    }
};

}  // namespace pool_application_test

using PoolInApplication = pool_application_test::RunningApplication;

TEST_F(PoolInApplication, MainThreadTurnUsesItsShareOfTheFrame) {
    ASSERT_EQ(window->__backend->getFrameRate(), 60.0);
    struct Case {
        const char* name;
        bool busyThreadedPool;  // a threaded pool with an active job shares the budget
        double workPriority;
        double limit;
        double workLoad = 0.5;
    };
    const Case cases[] = {
        {"alone", false, 1, 1.0 / 120},
        {"beside a threaded pool", true, 1, 1.0 / 240},
        {"nothing to share", false, 0, ThreadPool::minimumTurn},  // a priority total of 0
        // Written by name: a share of the frame that never ends for a job that never completes.
        {"a load far past the frame", false, 1, ThreadPool::maximumTurn, 1e300},
    };
    struct RestoreLoad {
        ~RestoreLoad() { ThreadPool::workLoad = 0.5; }
    } restoreLoad;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadPool::workLoad = c.workLoad;
        std::atomic<bool> entered{false};
        std::atomic<bool> release{false};
        auto threaded = runtime::make<ThreadPool>(0, 1, true);
        // The threaded job waits inside its work call instead of spinning: it is active all the
        // same, and uses no processor time that would count against the main-thread turn.
        struct Release {
            std::atomic<bool>& flag;
            ~Release() {
                flag = true;
                flag.notify_all();
            }
        } releaseOnExit{release};
        if (c.busyThreadedPool) {
            threaded->run([&](const Value&, WorkOutput* output) {
                entered = true;
                release.wait(false);
                output->sendComplete();
            });
            threaded->__update(16);
            ASSERT_TRUE(testsupport::eventually([&] { return entered.load(); }));
        }
        // The clock is the whole process's: on a small loaded machine the other threads of the
        // application (audio mixing, the window system) can use up a 1 ms turn during the first
        // call alone. Such a turn shows nothing about where the limit falls, so it is run again.
        runtime::Ref<ThreadPool> pool;
        std::unique_ptr<pool_application_test::SpinningJob> spinning;
        testsupport::endsWithin(std::chrono::seconds(10), "the turns", [&] {
            for (int attempt = 0; attempt < 20 && (!spinning || spinning->callTimes.size() < 2); ++attempt) {
                pool = nullptr;
                pool = runtime::make<ThreadPool>(0, 1, false);
                pool->workPriority = c.workPriority;
                spinning = std::make_unique<pool_application_test::SpinningJob>();
                pool->run(spinning->work());
                pool->__update(16);
            }
        });
        auto& job = *spinning;

        const double duration = pool->__activeJobs->__jobs.at(0)->duration;
        ASSERT_GE(job.callTimes.size(), 2u);
        // The turn ends after the first call that reaches the limit, not before and not later.
        EXPECT_GE(duration, c.limit);
        // The turn went on after the call before the last, so what it had used by then (at least
        // the span of the calls up to it) was under the limit.
        EXPECT_LT(job.endTimes[job.endTimes.size() - 2] - job.startTimes.front(), c.limit);
        EXPECT_EQ(pool->get_workIterations(), static_cast<int32_t>(job.callTimes.size()));

        release = true;
        release.notify_all();
        pool = nullptr;
        testsupport::eventually([&] { return !threaded->__activeJobs->hasNext(); }, [&] { threaded->__update(16); });
        EXPECT_EQ(ThreadPool::__totalWorkPriority, 0.0);
    }
}

TEST_F(PoolInApplication, UpdateStepRegistersOnceAndLeavesWhenIdle) {
    auto pool = runtime::make<ThreadPool>(0, 1, false);
    std::vector<std::string> done;
    pool->onComplete->add([&](const Value& v) { done.push_back(v.toString()); });
    auto work = [](const Value& state, WorkOutput* output) { output->sendComplete(state); };
    for (const char* name : {"a", "b"}) pool->run(work, name);
    EXPECT_EQ(registrations(*pool), 1u);
    EXPECT_TRUE(done.empty());  // jobs start at an update, not during run

    update();
    EXPECT_EQ(done, (std::vector<std::string>{"b"}));
    EXPECT_EQ(registrations(*pool), 1u);
    update();
    EXPECT_EQ(done, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(registrations(*pool), 0u);

    pool->run(work, "c");
    pool->run(work, "d");
    EXPECT_EQ(registrations(*pool), 1u);
}

TEST_F(PoolInApplication, ThreadedFutureCompletesOnALaterUpdate) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    auto future = runtime::make<wren::app::Future>([] { return Value("decoded"); }, true);
    future->then([](const Value& v) { return wren::app::Future::withValue(v.toString() + " and used"); })
        ->onComplete([&](const Value& v) {
            heard.push_back(v.toString() + (std::this_thread::get_id() == mainThread ? " on main" : " elsewhere"));
        });
    EXPECT_FALSE(future->isComplete);
    EXPECT_EQ(registrations(*wren::app::FutureWork::threadPool), 1u);
    testsupport::eventually([&] { return future->isComplete; }, [&] { update(); });
    EXPECT_EQ(heard, (std::vector<std::string>{"decoded and used on main"}));
    EXPECT_EQ(registrations(*wren::app::FutureWork::threadPool), 0u);
}

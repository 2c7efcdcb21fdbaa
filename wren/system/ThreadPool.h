// Runs jobs in the background and reports their outcome on the main thread. `run` queues a job
// (a work function and its state); the pool's update step, registered on the running
// application's update, starts queued jobs (the last queued first), gives main-thread jobs their
// turn and turns the jobs' reports into `onComplete`, `onError` and `onProgress` dispatches.
//
// Threaded mode runs each active job on a worker thread of its own, reusing idle threads; the
// main-thread mode gives one active job per update a turn limited by a share of the frame's
// processor time. Everything but the worker loop and the work functions runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Event.h"
#include "wren/system/JobData.h"
#include "wren/system/JobList.h"
#include "wren/system/WorkOutput.h"

namespace wren::system {

class ThreadPool : public WorkOutput {
    RUNTIME_CLASS(ThreadPool);

public:
    // mode: true (or omitted) for worker threads, false for turns on the main thread.
    explicit ThreadPool(int32_t minThreads = 0, int32_t maxThreads = 1, std::optional<bool> mode = std::nullopt);
    ~ThreadPool() override;

    // Queues a job and returns its id; it starts at a later update. Main thread only.
    int32_t run(JobData::DoWork doWork = nullptr, runtime::Value state = nullptr, WorkSource source = WorkSource::Layers);

    // The update step; the elapsed milliseconds are not used.
    void __update(int32_t deltaTime);

    runtime::Ref<Thread> startThread_(std::function<void()> body) override;

    // The body of every worker thread.
    static void __executeThread();

    // Processor time the whole process has used, in seconds.
    [[nodiscard]] static double processorTime_();

    int32_t maxThreads = 1;
    int32_t minThreads = 0;
    runtime::Ref<app::_Event_Dynamic_Void> onComplete;
    runtime::Ref<app::_Event_Dynamic_Void> onError;
    runtime::Ref<app::_Event_Dynamic_Void> onProgress;
    runtime::Ref<app::_Event_wren_system_State_Void> onRun;
    double workPriority = 1.0;
    JobData::DoWork __doWork;
    runtime::Ref<JobList> __activeJobs;
    runtime::Nullable<std::map<int32_t, runtime::Ref<Thread>>> __activeThreads;
    runtime::Nullable<std::vector<runtime::Ref<Thread>>> __idleThreads;
    runtime::Ref<JobList> __jobQueue;

    static double workLoad;
    static double __totalWorkPriority;
    static std::thread::id __mainThread;

    // The shortest main-thread turn, used when the frame's budget cannot be divided up (no pool
    // counted in the total, or no frame rate).
    static constexpr double minimumTurn = 0.001;
    // The longest: a tenth of a second, six frames at 60 per second. The load, a priority and the
    // frame rate are all written by name, and a share of them can ask for a turn of any length, in
    // which a job that never completes would hold the main thread for good.
    static constexpr double maximumTurn = 0.1;

private:
    [[nodiscard]] app::_Event_Int_Void::Listener updateListener_();
    void startJobs_();
    void workTurn_();
    void handleReports_();
    void finishThread_(int32_t jobID);
    // Told to exit, dropped once they have ended so that the main thread never waits for one.
    std::vector<runtime::Ref<Thread>> exitingThreads_;
    // The update event this pool is registered on, while it is.
    runtime::Ref<app::_Event_Int_Void> registeredOn_;
};

}  // namespace wren::system

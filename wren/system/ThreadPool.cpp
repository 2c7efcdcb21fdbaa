#include "wren/system/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>
#include <string>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

namespace wren::system {

namespace {
namespace thread_pool_detail {

// The running application's update event, or null when no application runs.
runtime::Ref<app::_Event_Int_Void> applicationUpdate() {
    return app::Application::current ? app::Application::current->onUpdate : nullptr;
}

// The frame rate of the running application's window; 0 when there is none.
double applicationFrameRate() {
    const app::Application* application = app::Application::current;
    if (!application || !application->__window || !application->__window->__backend) return 0;
    return application->__window->__backend->getFrameRate();
}

}  // namespace thread_pool_detail
}  // namespace

double ThreadPool::workLoad = 0.5;
double ThreadPool::__totalWorkPriority = 0;
std::thread::id ThreadPool::__mainThread = std::this_thread::get_id();

namespace {
namespace thread_pool_reflection {

// A thread as a value by name, for the threads that have no object of their own (the main one).
class ThreadIdentity : public runtime::Object {
public:
    explicit ThreadIdentity(std::thread::id id) : id(id) {}
    const std::thread::id id;
};

// The thread a value by name stands for: a thread identity or a started thread; null for none.
std::thread::id threadOf(const runtime::Value& value) {
    if (value.isNull()) return {};
    if (const auto identity = value.as<ThreadIdentity>()) return identity->id;
    if (const auto thread = value.as<Thread>()) return thread->id();
    throw runtime::Exception("Invalid Cast");
}

}  // namespace thread_pool_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(ThreadPool, "wren.system.ThreadPool", WorkOutput) {
    c.field("maxThreads", &ThreadPool::maxThreads);
    c.field("minThreads", &ThreadPool::minThreads);
    c.field("onComplete", &ThreadPool::onComplete);
    c.field("onError", &ThreadPool::onError);
    c.field("onProgress", &ThreadPool::onProgress);
    c.field("onRun", &ThreadPool::onRun);
    c.field("workPriority", &ThreadPool::workPriority);
    c.field("__doWork", &ThreadPool::__doWork);
    c.field("__activeJobs", &ThreadPool::__activeJobs);
    c.field("__jobQueue", &ThreadPool::__jobQueue);
    // The threads are read, never written: each holds this pool as the output it reports to, and
    // the pool alone decides which job a thread works on and when it ends.
    c.field("__activeThreads", [](ThreadPool& p) {
        if (!p.__activeThreads) return runtime::Value();
        runtime::Value threads = runtime::Value::object();
        for (const auto& [id, thread] : *p.__activeThreads) threads.setField(std::to_string(id), runtime::Value(thread));
        return threads;
    });
    c.field("__idleThreads", [](ThreadPool& p) { return runtime::toValue(p.__idleThreads); });
    c.method("run", 2, [](ThreadPool& p, runtime::Args a) {
        return runtime::Value(p.run(runtime::arg<JobData::DoWork>(a, 0), runtime::arg<runtime::Value>(a, 1), WorkSource::ByName));
    });
    c.method("__update", &ThreadPool::__update);
    c.inherits({"createThread"});
    c.staticField("workLoad", &ThreadPool::workLoad);
    c.staticField("__totalWorkPriority", &ThreadPool::__totalWorkPriority);
    // Pools run and update only on the thread named here.
    c.staticField(
        "__mainThread",
        [] { return runtime::Value(runtime::make<thread_pool_reflection::ThreadIdentity>(ThreadPool::__mainThread)); },
        [](const runtime::Value& v) { ThreadPool::__mainThread = thread_pool_reflection::threadOf(v); });
    c.staticMethod("__executeThread", 0, [](runtime::Args) {
        ThreadPool::__executeThread();
        return runtime::Value();
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<ThreadPool>(runtime::argOr(a, 0, int32_t{0}), runtime::argOr(a, 1, int32_t{1}),
                                         a.size() > 2 && !a[2].isNull() ? std::optional<bool>(a[2].toBool()) : std::nullopt);
    });
}

ThreadPool::ThreadPool(int32_t minThreads, int32_t maxThreads, std::optional<bool> mode)
    : WorkOutput(mode),
      maxThreads(maxThreads),
      minThreads(minThreads),
      onComplete(runtime::make<app::_Event_Dynamic_Void>()),
      onError(runtime::make<app::_Event_Dynamic_Void>()),
      onProgress(runtime::make<app::_Event_Dynamic_Void>()),
      onRun(runtime::make<app::_Event_wren_system_State_Void>()),
      __activeJobs(runtime::make<JobList>(this)),
      __jobQueue(runtime::make<JobList>()) {
    if (__mode) {
        __activeThreads.emplace();
        __idleThreads.emplace();
    }
}

ThreadPool::~ThreadPool() {
    if (registeredOn_) registeredOn_->remove(updateListener_());
    // The pool leaves the shared budget with its jobs.
    if (__activeJobs && __activeJobs->__addingWorkPriority) __totalWorkPriority -= workPriority;
    // Threads end (and are waited for) before the output they report to goes away, a thread that a
    // caller by name still holds too.
    for (const runtime::Ref<Thread>& thread : exitingThreads_) thread->stop();
    if (__idleThreads) {
        for (const runtime::Ref<Thread>& thread : *__idleThreads) thread->stop();
    }
    if (__activeThreads) {
        for (const auto& entry : *__activeThreads) entry.second->stop();
    }
    exitingThreads_.clear();
    __idleThreads.reset();
    __activeThreads.reset();
}

app::_Event_Int_Void::Listener ThreadPool::updateListener_() {
    return app::_Event_Int_Void::Listener::bind(this, &ThreadPool::__update);
}

double ThreadPool::processorTime_() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

int32_t ThreadPool::run(JobData::DoWork doWork, runtime::Value state, WorkSource source) {
    if (std::this_thread::get_id() != __mainThread) throw runtime::Exception("Call run() only from the main thread.");
    if (doWork.isNull()) doWork = __doWork;
    if (doWork.isNull()) throw runtime::Exception("run() requires doWork argument.");
    if (state.isNull()) state = runtime::Value::object();

    auto job = runtime::make<JobData>(std::move(doWork), std::move(state), source);
    __jobQueue->push(job);

    if (auto update = thread_pool_detail::applicationUpdate()) {
        const auto listener = updateListener_();
        if (!update->has(listener)) update->add(listener);
        registeredOn_ = update;
    }
    return job->id;
}

void ThreadPool::__update(int32_t) {
    if (std::this_thread::get_id() != __mainThread) return;
    startJobs_();
    if (!__mode) workTurn_();
    handleReports_();

    // Threads told to exit are let go once they have ended.
    std::erase_if(exitingThreads_, [](const runtime::Ref<Thread>& t) { return t->finished(); });

    if (!__activeJobs->hasNext() && !__jobQueue->hasNext()) {
        const auto listener = updateListener_();
        if (auto update = thread_pool_detail::applicationUpdate()) update->remove(listener);
        if (registeredOn_) registeredOn_->remove(listener);
        registeredOn_ = nullptr;
    }
}

void ThreadPool::startJobs_() {
    while (__jobQueue->hasNext() && __activeJobs->get_length() < static_cast<size_t>(std::max(maxThreads, 0))) {
        runtime::Ref<JobData> job = __jobQueue->pop();
        job->startTime = processorTime_();
        __activeJobs->push(job);
        if (!__mode) continue;

        runtime::Ref<Thread> thread;
        std::optional<std::string> failure;
        try {
            refuseWorkGivenByName_(job->source_);
            if (!__idleThreads->empty()) {
                thread = std::move(__idleThreads->back());
                __idleThreads->pop_back();
            } else {
                thread = createThread(&ThreadPool::__executeThread);
            }
        } catch (const runtime::Exception& refused) {
            failure = refused.what();
        } catch (const std::exception&) {
            failure = "Could not create thread";
        }
        if (failure) {
            // Reported as the job's failure, so that whoever waits on it hears of it.
            OutputRecord report;
            report.event = "ERROR";
            report.jobID = job->id;
            report.message = runtime::Value(runtime::make<runtime::Exception>(std::move(*failure)));
            __jobOutput.add(std::move(report));
            continue;
        }
        (*__activeThreads)[job->id] = thread;
        ThreadMessage work;
        work.event = "WORK";
        work.job = OwnedJob(job->copyForWorker_());
        thread->sendMessage(std::move(work));
    }
}

void ThreadPool::workTurn_() {
    if (!__activeJobs->hasNext()) return;
    runtime::Ref<JobData> job = __activeJobs->next();
    set___activeJob(job.get());
    set___jobComplete(false);
    set_workIterations(0);

    const double share = __totalWorkPriority * thread_pool_detail::applicationFrameRate();
    double limit = share > 0 ? workLoad * workPriority / share : minimumTurn;
    if (!std::isfinite(limit)) limit = minimumTurn;
    limit = std::min(limit, maximumTurn);

    const double start = processorTime_();
    double elapsed = 0;
    try {
        // Ends: each pass uses processor time, and the turn's limit is at most maximumTurn.
        do {
            set_workIterations(get_workIterations() + 1);
            job->doWork(job->state, this);
            elapsed = processorTime_() - start;
        } while (!get___jobComplete() && elapsed < limit);
    } catch (...) {
        sendError(caughtError_());
        elapsed = processorTime_() - start;
    }
    job->duration += elapsed;
    set___activeJob(nullptr);
}

void ThreadPool::handleReports_() {
    struct ClearActive {
        ThreadPool* pool;
        ~ClearActive() { pool->set___activeJob(nullptr); }
    };
    while (auto record = __jobOutput.tryPop()) {
        runtime::Ref<JobData> job = record->jobID ? __activeJobs->get(*record->jobID) : record->job;
        set___activeJob(job.get());
        ClearActive clear{this};
        if (!job || !__activeJobs->get(job->id)) continue;

        if (__mode) job->duration = processorTime_() - job->startTime;
        const std::string& event = record->event;
        if (event == "COMPLETE" || event == "ERROR") {
            // The job is over whatever its listeners do: one that throws must not leave the job
            // active and its thread taken, or the pool would stall.
            struct FinishJob {
                ThreadPool* pool;
                const runtime::Ref<JobData>& job;
                // A listener may have written the pool's lists by name: none of it may throw here.
                ~FinishJob() {
                    if (pool->__activeJobs) pool->__activeJobs->remove(job);
                    if (pool->__mode) pool->finishThread_(job->id);
                }
            } finish{this, job};
            (event == "COMPLETE" ? onComplete : onError)->dispatch(record->message);
        } else if (event == "PROGRESS") {
            onProgress->dispatch(record->message);
        } else if (event == "WORK") {
            onRun->dispatch(record->message);
        }
    }
}

// Runs from a destructor, in threaded mode only, where both thread lists exist; it throws for none.
void ThreadPool::finishThread_(int32_t jobID) {
    auto found = __activeThreads->find(jobID);
    if (found == __activeThreads->end()) return;
    runtime::Ref<Thread> thread = std::move(found->second);
    __activeThreads->erase(found);

    const size_t kept = (__activeJobs ? __activeJobs->get_length() : 0) + __idleThreads->size();
    const bool waiting = __jobQueue && __jobQueue->hasNext();
    if (kept > static_cast<size_t>(std::max(maxThreads, 0)) ||
        (!waiting && kept > static_cast<size_t>(std::max(minThreads, 0)))) {
        ThreadMessage exit;
        exit.event = "EXIT";
        thread->sendMessage(std::move(exit));
        exitingThreads_.push_back(std::move(thread));
    } else {
        __idleThreads->push_back(std::move(thread));
    }
}

runtime::Ref<Thread> ThreadPool::startThread_(std::function<void()> body) {
    runtime::Ref<Thread> thread = WorkOutput::startThread_(std::move(body));
    ThreadMessage first;
    first.output = this;
    thread->sendMessage(std::move(first));
    return thread;
}

void ThreadPool::__executeThread() {
    MessageQueue<ThreadMessage>* queue = Thread::currentQueue();
    if (!queue) return;
    WorkOutput* output = queue->pop().output;
    if (!output) return;

    // The worker's copy of a job goes back to the main thread to be released there.
    auto retire = [output](OwnedJob job) {
        if (!job) return;
        OutputRecord record;
        record.retired = std::move(job);
        output->__jobOutput.add(std::move(record));
    };

    std::optional<ThreadMessage> current;
    // The worker's life: it serves messages until one says "EXIT".
    for (;;) {
        if (!current) {
            // Each pass waits for and takes one message.
            do {
                current = queue->pop();
            } while (current->event.empty());
            output->set___jobComplete(false);
            output->set_workIterations(0);
        }
        if (current->event == "EXIT") return;
        if (current->event != "WORK" || !current->job) {
            current.reset();
            continue;
        }

        OwnedJob job = std::move(current->job);
        current.reset();
        std::optional<ThreadMessage> interruption;
        // The layers' own job works until it says it is complete, or a message comes (work given
        // by name never reaches a worker); each round that goes on took one message.
        for (;;) {
            output->set___activeJob(job.get());
            while (!output->get___jobComplete()) {
                if ((interruption = queue->tryPop())) break;
                output->set_workIterations(output->get_workIterations() + 1);
                try {
                    job->doWork(job->state, output);
                } catch (...) {
                    output->sendError(caughtError_());
                    break;
                }
            }
            output->set___activeJob(nullptr);
            if (!interruption || !interruption->event.empty()) break;
            // Not a record with an event: the same job goes on, its counters kept.
            interruption.reset();
        }
        retire(std::move(job));
        if (interruption) {
            current = std::move(interruption);
            output->set___jobComplete(false);
            output->set_workIterations(0);
        }
    }
}

}  // namespace wren::system

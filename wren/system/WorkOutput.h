// The output side of background work: a work function reports completion, failure and progress
// through it, from whichever thread runs the job. The thread pool is one (it extends this class);
// its per-job fields are thread-local, so one object serves the main thread and every worker.
//
// Nothing that one thread counts references on is ever touched by another: a worker gets its own
// copy of the job (made and later released on the main thread) and hands its reports over by
// moving them into the output queue. A work function reads its state but never copies or keeps a
// reference it was given, and the messages it sends hold only what it made itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/system/JobData.h"

namespace wren::system {

class WorkOutput;

// A first-in first-out queue that any thread may post to; a reader takes with or without waiting.
template <class T>
class MessageQueue {
public:
    void add(T message) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(message));
        }
        ready_.notify_one();
    }
    // Waits for a message.
    [[nodiscard]] T pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !items_.empty(); });
        T message = std::move(items_.front());
        items_.pop_front();
        return message;
    }
    // Returns at once, with nothing when the queue is empty.
    [[nodiscard]] std::optional<T> tryPop() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        T message = std::move(items_.front());
        items_.pop_front();
        return message;
    }
    [[nodiscard]] bool empty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }
    // Shows `look` each message in order, under the queue's lock: it must not post to this queue.
    template <class Look>
    void forEach(Look look) const {
        std::lock_guard lock(mutex_);
        for (const T& message : items_) look(message);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> items_;
};

// Releases a job record on the thread that destroys the holder; only the main thread does.
struct JobRelease {
    void operator()(JobData* job) const noexcept;
};
using OwnedJob = std::unique_ptr<JobData, JobRelease>;

// What a worker thread's own queue carries. `event` empty stands for a message that is not a
// record with an event field.
struct ThreadMessage {
    std::string event;
    OwnedJob job;                    // "WORK": the worker's own copy of the job
    WorkOutput* output = nullptr;    // the first message: the output the worker reports to
};

// What the output queue carries. A worker also returns its copy of a finished job here, so that
// the copy's references are released on the main thread.
struct OutputRecord {
    std::string event;
    runtime::Nullable<int32_t> jobID;
    runtime::Ref<JobData> job;       // used when there is no jobID; main thread only
    runtime::Value message;
    OwnedJob retired;
};

// A started thread with its own message queue. Dropping the object tells a thread that is still
// running to exit and waits for it; a thread that was told to exit and has ended is `finished`.
class Thread : public runtime::Object {
public:
    explicit Thread(std::function<void()> body);
    ~Thread() override;

    void sendMessage(ThreadMessage message) { shared_->queue.add(std::move(message)); }
    // Tells a thread that is still running to exit and waits for it; nothing once it has ended.
    void stop();
    [[nodiscard]] bool finished() const noexcept { return shared_->finished.load(std::memory_order_acquire); }
    [[nodiscard]] std::thread::id id() const noexcept { return handle_.get_id(); }
    // The calling thread's own queue; null on a thread that was not started through this class.
    [[nodiscard]] static MessageQueue<ThreadMessage>* currentQueue() noexcept;

private:
    struct Shared {
        MessageQueue<ThreadMessage> queue;
        std::atomic<bool> finished{false};
    };
    std::shared_ptr<Shared> shared_;
    // Kept here, not in the thread, so that whatever the body holds is released on this side.
    std::function<void()> body_;
    std::thread handle_;
};

class WorkOutput : public runtime::Object {
    RUNTIME_CLASS(WorkOutput);

public:
    // mode: true (or null) runs jobs on worker threads, false takes turns on the main thread.
    explicit WorkOutput(std::optional<bool> mode = std::nullopt);
    ~WorkOutput() override;

    // Reports the job's result. Once a job has completed or failed, nothing more is posted.
    void sendComplete(runtime::Value message = nullptr, const runtime::Value& transferList = nullptr);
    void sendError(runtime::Value message = nullptr, const runtime::Value& transferList = nullptr);
    void sendProgress(runtime::Value message = nullptr, const runtime::Value& transferList = nullptr);

    // Starts a thread that runs `body`, with no event loop of its own.
    runtime::Ref<Thread> createThread(std::function<void()> body, WorkSource source = WorkSource::Layers);

    // The calling thread's per-job values.
    [[nodiscard]] int32_t get_workIterations() const { return local_().workIterations; }
    void set_workIterations(int32_t value) { local_().workIterations = value; }
    [[nodiscard]] bool get___jobComplete() const { return local_().jobComplete; }
    void set___jobComplete(bool value) { local_().jobComplete = value; }
    // The job this thread works on, or whose report the main thread is handling.
    [[nodiscard]] JobData* get___activeJob() const { return local_().activeJob; }
    void set___activeJob(JobData* job) { local_().activeJob = job; }

    // The thrown value of the exception being handled, as an object the caller owns alone:
    // the system's exception object, or one made from a foreign exception's text.
    [[nodiscard]] static runtime::Value caughtError_();
    // Every hand-over of work to a worker thread (a thread started, a job sent to a pool's worker)
    // asks this first. Only the layers' own work runs there: whatever work given by name reaches
    // counts its references unguarded, so on a worker it would race the main thread. Refused with
    // the runtime's error.
    static void refuseWorkGivenByName_(WorkSource source);

    bool __mode = true;
    MessageQueue<OutputRecord> __jobOutput;

protected:
    struct Local {
        JobData* activeJob = nullptr;
        bool jobComplete = false;
        int32_t workIterations = 0;
    };
    [[nodiscard]] Local& local_() const;
    // Starts the thread of createThread, once the hand-over is allowed.
    virtual runtime::Ref<Thread> startThread_(std::function<void()> body);

private:
    void post_(const char* event, runtime::Value message, bool completes);

    // Keys this object's thread-local values; unlike the address it is never reused.
    uint64_t serial_ = 0;
    // The job last written by name into this thread's `__activeJob`, held so that the slot never
    // outlives it.
    runtime::Ref<JobData> activeJobByName_;
};

}  // namespace wren::system

#include "wren/system/WorkOutput.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <system_error>
#include <unordered_map>

#include "runtime/ClassInfo.h"
#include "runtime/Console.h"
#include "runtime/Exception.h"
#include "wren/system/JobData.h"

namespace wren::system {

namespace {
namespace work_output_detail {

thread_local MessageQueue<ThreadMessage>* currentQueue = nullptr;

std::atomic<uint64_t> nextSerial{1};

}  // namespace work_output_detail
}  // namespace

void JobRelease::operator()(JobData* job) const noexcept {
    if (job) job->release();
}

Thread::Thread(std::function<void()> body) : shared_(std::make_shared<Shared>()), body_(std::move(body)) {
    try {
        handle_ = std::thread([shared = shared_, body = &body_] {
            work_output_detail::currentQueue = &shared->queue;
            // What the body throws ends this thread, told on standard error, not the program: a
            // thread has no caller to hand it to.
            try {
                (*body)();
            } catch (const runtime::Exception& e) {
                runtime::printLine(stderr, e.toString());
            } catch (const std::exception& e) {
                runtime::printLine(stderr, e.what());
            }
            shared->finished.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        throw runtime::Exception("Could not create thread");
    }
}

Thread::~Thread() { stop(); }

void Thread::stop() {
    if (!handle_.joinable()) return;
    // A thread still running is idle or between two work calls: it takes the exit at its next look.
    ThreadMessage exit;
    exit.event = "EXIT";
    shared_->queue.add(std::move(exit));
    handle_.join();
}

MessageQueue<ThreadMessage>* Thread::currentQueue() noexcept { return work_output_detail::currentQueue; }

RUNTIME_REGISTER_CLASS(WorkOutput, "wren.system.WorkOutput", runtime::Object) {
    c.field(
        "workIterations", [](WorkOutput& o) { return runtime::Value(o.get_workIterations()); },
        [](WorkOutput& o, const runtime::Value& v) { o.set_workIterations(v.toInt32()); });
    // Fixed when the output is made: it decides whether the jobs are held by worker threads.
    c.field("__mode", [](WorkOutput& o) { return runtime::Value(o.__mode); });
    // The reports waiting for the main thread, as records in the order they are handled; read
    // only, since workers post into the queue while it is read.
    c.field("__jobOutput", [](WorkOutput& o) {
        runtime::Value records = runtime::Value::array();
        auto& items = records.asArray()->editAsHolder();
        o.__jobOutput.forEach([&items](const OutputRecord& report) {
            // A worker's copy of a finished job on its way back is no report.
            if (report.retired) return;
            runtime::Value record = runtime::Value::object();
            record.setField("event", runtime::Value(report.event));
            record.setField("jobID", report.jobID ? runtime::Value(*report.jobID) : runtime::Value());
            record.setField("message", report.message);
            if (report.job) record.setField("job", runtime::Value(report.job));
            items.push_back(std::move(record));
        });
        return records;
    });
    c.field(
        "__jobComplete", [](WorkOutput& o) { return runtime::Value(o.get___jobComplete()); },
        [](WorkOutput& o, const runtime::Value& v) { o.set___jobComplete(v.toBool()); });
    c.field(
        "__activeJob", [](WorkOutput& o) { return runtime::Value(o.get___activeJob()); },
        [](WorkOutput& o, const runtime::Value& v) {
            o.activeJobByName_ = v.as<JobData>();
            o.set___activeJob(o.activeJobByName_.get());
        });
    c.method("sendComplete", 1, [](WorkOutput& o, runtime::Args a) {
        o.sendComplete(runtime::arg<runtime::Value>(a, 0));
        return runtime::Value();
    });
    c.method("sendError", 1, [](WorkOutput& o, runtime::Args a) {
        o.sendError(runtime::arg<runtime::Value>(a, 0));
        return runtime::Value();
    });
    c.method("sendProgress", 1, [](WorkOutput& o, runtime::Args a) {
        o.sendProgress(runtime::arg<runtime::Value>(a, 0));
        return runtime::Value();
    });
    c.method("createThread", 1, [](WorkOutput& o, runtime::Args a) {
        const auto body = runtime::arg<runtime::Function<void()>>(a, 0);
        return runtime::Value(o.createThread([body] { body(); }, WorkSource::ByName));
    });
    c.constructor([](runtime::Args a) {
        return runtime::make<WorkOutput>(a.empty() || a[0].isNull() ? std::nullopt : std::optional<bool>(a[0].toBool()));
    });
}

WorkOutput::WorkOutput(std::optional<bool> mode) : serial_(work_output_detail::nextSerial++) {
    set_workIterations(0);
    set___jobComplete(false);
    __mode = mode.value_or(true);
}

namespace {
namespace work_output_detail {
// Set once this thread's table is gone; outputs dropped later (at exit) have nothing to forget.
thread_local bool localTableGone = false;

// This thread's values for every output it has touched, by serial.
template <class Local>
struct LocalTable {
    std::unordered_map<uint64_t, Local> values;
    ~LocalTable() { localTableGone = true; }
};

template <class Local>
std::unordered_map<uint64_t, Local>& localValues() {
    thread_local LocalTable<Local> table;
    return table.values;
}
}  // namespace work_output_detail
}  // namespace

WorkOutput::~WorkOutput() {
    if (!work_output_detail::localTableGone) work_output_detail::localValues<Local>().erase(serial_);
}

WorkOutput::Local& WorkOutput::local_() const { return work_output_detail::localValues<Local>()[serial_]; }

void WorkOutput::sendComplete(runtime::Value message, const runtime::Value&) { post_("COMPLETE", std::move(message), true); }
void WorkOutput::sendError(runtime::Value message, const runtime::Value&) { post_("ERROR", std::move(message), true); }
void WorkOutput::sendProgress(runtime::Value message, const runtime::Value&) { post_("PROGRESS", std::move(message), false); }

void WorkOutput::post_(const char* event, runtime::Value message, bool completes) {
    Local& local = local_();
    if (local.jobComplete) return;
    if (completes) local.jobComplete = true;
    OutputRecord record;
    record.event = event;
    if (local.activeJob) record.jobID = local.activeJob->id;
    record.message = std::move(message);
    __jobOutput.add(std::move(record));
}

void WorkOutput::refuseWorkGivenByName_(WorkSource source) {
    if (source == WorkSource::ByName) {
        throw runtime::Exception("Work given by name runs on the main thread only: give it to a pool of the main-thread mode.");
    }
}

runtime::Ref<Thread> WorkOutput::createThread(std::function<void()> body, WorkSource source) {
    refuseWorkGivenByName_(source);
    return startThread_(std::move(body));
}

runtime::Ref<Thread> WorkOutput::startThread_(std::function<void()> body) { return runtime::make<Thread>(std::move(body)); }

runtime::Value WorkOutput::caughtError_() {
    try {
        throw;
    } catch (const runtime::Exception& e) {
        return runtime::Value(runtime::make<runtime::Exception>(e));
    } catch (const std::exception& e) {
        return runtime::Value(runtime::make<runtime::Exception>(e.what()));
    } catch (...) {
        return runtime::Value(runtime::make<runtime::Exception>("Unknown exception"));
    }
}

}  // namespace wren::system

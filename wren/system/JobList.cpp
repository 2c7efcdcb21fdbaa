#include "wren/system/JobList.h"

#include <thread>

#include "runtime/Limits.h"
#include "wren/system/ThreadPool.h"
#include "runtime/ClassInfo.h"

namespace wren::system {

RUNTIME_REGISTER_CLASS(JobList, "wren.system.JobList", runtime::Object) {
    c.field("__addingWorkPriority", &JobList::__addingWorkPriority);
    c.field("__index", &JobList::__index);
    c.field("__jobs", &JobList::__jobs);
    c.field(
        "pool", [](JobList& l) { return runtime::Value(l.pool.lock()); },
        [](JobList& l, const runtime::Value& v) { l.pool = dynamic_cast<ThreadPool*>(v.asObject().get()); });
    c.method("get", &JobList::get);
    c.method("hasNext", &JobList::hasNext);
    c.method("next", &JobList::next);
    c.method("remove", &JobList::remove, runtime::mayBeNull<0>);
    c.method("push", &JobList::push);
    c.method("pop", &JobList::pop);
    c.constructor([](runtime::Args a) { return runtime::make<JobList>(runtime::argOr<ThreadPool*>(a, 0, nullptr)); });
}

JobList::JobList(ThreadPool* pool) : pool(pool) {}

runtime::Ref<JobData> JobList::get(int32_t id) const {
    for (const auto& job : __jobs) {
        if (job->id == id) return job;
    }
    return nullptr;
}

runtime::Ref<JobData> JobList::next() {
    ++__index;
    if (__index < 0 || static_cast<size_t>(__index) >= __jobs.size()) __index = 0;
    if (__jobs.empty()) return nullptr;
    return __jobs[static_cast<size_t>(__index)];
}

bool JobList::remove(const runtime::Ref<JobData>& job) {
    auto at = __jobs.end();
    for (auto it = __jobs.begin(); it != __jobs.end(); ++it) {
        if (*it == job) {
            at = it;
            break;
        }
    }
    if (at == __jobs.end() && job) {
        for (auto it = __jobs.begin(); it != __jobs.end(); ++it) {
            if ((*it)->id == job->id) {
                at = it;
                break;
            }
        }
    }
    if (at == __jobs.end()) return false;
    __jobs.erase(at);
    account_();
    return true;
}

void JobList::push(runtime::Ref<JobData> job) {
    __jobs.push_back(std::move(job));
    account_();
}

runtime::Ref<JobData> JobList::pop() {
    runtime::Ref<JobData> job;
    if (!__jobs.empty()) {
        job = std::move(__jobs.back());
        __jobs.pop_back();
    }
    account_();
    return job;
}

void JobList::account_() {
    const bool filled = !__jobs.empty();
    if (!pool || __addingWorkPriority == filled || std::this_thread::get_id() != ThreadPool::__mainThread) return;
    if (filled) {
        ThreadPool::__totalWorkPriority += pool->workPriority;
    } else {
        ThreadPool::__totalWorkPriority -= pool->workPriority;
    }
    __addingWorkPriority = filled;
}

}  // namespace wren::system

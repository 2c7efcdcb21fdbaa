// A pool's list of jobs: the queue of jobs waiting to start, or the jobs now active, which the
// main-thread mode hands out in turn. A list owned by a pool counts the pool's work priority in
// the pools' shared total while it holds jobs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/system/JobData.h"

namespace wren::system {

class ThreadPool;

class JobList : public runtime::Object {
    RUNTIME_CLASS(JobList);

public:
    // `pool` is the owner, a back-link; null for a list that accounts for no one.
    explicit JobList(ThreadPool* pool = nullptr);

    [[nodiscard]] runtime::Ref<JobData> get(int32_t id) const;
    [[nodiscard]] bool hasNext() const { return !__jobs.empty(); }
    // The job after the one handed out last, wrapping around; null when empty.
    [[nodiscard]] runtime::Ref<JobData> next();
    bool remove(const runtime::Ref<JobData>& job);
    void push(runtime::Ref<JobData> job);
    [[nodiscard]] runtime::Ref<JobData> pop();
    [[nodiscard]] size_t get_length() const { return __jobs.size(); }

    bool __addingWorkPriority = false;
    int32_t __index = 0;
    std::vector<runtime::Ref<JobData>> __jobs;
    // Weak: a list written by name into another pool may outlive the one it accounts for.
    runtime::Weak<ThreadPool> pool;

private:
    void account_();
};

}  // namespace wren::system

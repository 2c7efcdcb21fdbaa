// One job of a thread pool: the work function, the state it is called with, and the processor
// time it has taken. The pool keeps the record on the main thread; a worker works on a copy of
// its own (see WorkOutput).
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Value.h"

namespace wren::system {

class WorkOutput;

// Where work came from: the layers' own code, or a caller by name (whose work must not reach a
// worker thread; see WorkOutput::refuseWorkGivenByName_).
enum class WorkSource : uint8_t { Layers, ByName };

class JobData : public runtime::Object {
    RUNTIME_CLASS(JobData);

public:
    // Called again and again with the state and the output until the job reports its outcome.
    using DoWork = runtime::Function<void(const runtime::Value& state, WorkOutput* output)>;

    JobData(DoWork doWork, runtime::Value state, WorkSource source = WorkSource::Layers);
    // The worker's copy: same id, work function and state; times start at 0.
    [[nodiscard]] JobData* copyForWorker_() const;

    int32_t id = 0;
    DoWork doWork;
    runtime::Value state;
    double duration = 0;
    double startTime = 0;
    // A caller by name gave the work function or the state (at the start, or written since).
    WorkSource source_ = WorkSource::Layers;

    // Shared by every pool; advanced only on the main thread, by `run`.
    static int32_t nextID;

private:
    struct CopyTag {};
    JobData(CopyTag, const JobData& from);
};

}  // namespace wren::system

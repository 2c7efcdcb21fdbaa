#include "wren/system/JobData.h"

#include <utility>

#include "runtime/Limits.h"
#include "wren/system/WorkOutput.h"
#include "runtime/ClassInfo.h"

namespace wren::system {

int32_t JobData::nextID = 0;

RUNTIME_REGISTER_CLASS(JobData, "wren.system.JobData", runtime::Object) {
    c.field("id", &JobData::id);
    // Work written by name is work given by name, whoever made the job.
    c.field("doWork", [](JobData& j) { return runtime::toValue(j.doWork); }, [](JobData& j, const runtime::Value& v) {
        j.doWork = runtime::fromValue<JobData::DoWork>(v);
        j.source_ = WorkSource::ByName;
    });
    c.field("state", [](JobData& j) { return j.state; }, [](JobData& j, const runtime::Value& v) {
        j.state = v;
        j.source_ = WorkSource::ByName;
    });
    c.field("duration", &JobData::duration);
    c.field("startTime", &JobData::startTime);
    c.staticField("nextID", &JobData::nextID);
    c.constructor([](runtime::Args a) {
        return runtime::make<JobData>(runtime::arg<JobData::DoWork>(a, 0), runtime::arg<runtime::Value>(a, 1),
                                      WorkSource::ByName);
    });
}

JobData::JobData(DoWork doWork, runtime::Value state, WorkSource source)
    : id(std::exchange(nextID, nextID + 1)), doWork(std::move(doWork)), state(std::move(state)), source_(source) {}

JobData::JobData(CopyTag, const JobData& from) : id(from.id), doWork(from.doWork), state(from.state) {}

JobData* JobData::copyForWorker_() const { return new JobData(CopyTag{}, *this); }

}  // namespace wren::system

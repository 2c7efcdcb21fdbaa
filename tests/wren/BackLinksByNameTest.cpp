// Links back to an owner that a caller by name can point elsewhere: a backend made by name for a
// front, a job list made for a pool, an engine made for an audio source, a job written into a
// pool's output. Each outlives what it names here; it must then read null or hold what it names,
// never reach freed memory (the sanitizer build sees any such read).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/media/AudioSource.h"
#include "wren/net/_HTTPRequest/AbstractHTTPRequest.h"
#include "wren/system/JobData.h"
#include "wren/system/JobList.h"
#include "wren/system/ThreadPool.h"

using runtime::ClassInfo;
using runtime::Ref;
using runtime::Value;

namespace {

Ref<runtime::Object> makeByName(const char* name, std::initializer_list<Value> args) {
    const ClassInfo* c = ClassInfo::forName(name);
    if (!c) throw std::runtime_error(std::string("not registered: ") + name);
    return c->create(std::span<const Value>(args.begin(), args.size()));
}

Value call(runtime::Object& self, const char* method, std::initializer_list<Value> args = {}) {
    return self.getClass()->method(self, method).call(std::span<const Value>(args.begin(), args.size()));
}

}  // namespace

TEST(BackLinksByName, OutliveWhatTheyNameAndReadItAsGone) {
    struct Case {
        std::string what;
        // Makes the linked object for an owner it does not belong to, drops the owner, uses it.
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a request backend given another front",
         [] {
             auto backend = makeByName("wren._internal.backend.native.NativeHTTPRequest", {});
             {
                 auto front = runtime::make<wren::net::_HTTPRequest::AbstractHTTPRequest>(std::string("http://127.0.0.1/"));
                 call(*backend, "init", {Value(front)});
                 EXPECT_FALSE(backend->getClass()->getField(*backend, "parent").isNull());
             }
             EXPECT_TRUE(backend->getClass()->getField(*backend, "parent").isNull());
             call(*backend, "initRequest", {Value("http://127.0.0.1/"), Value(true)});  // the settings of a new request
         }},
        {"a job list made for a pool",
         [] {
             auto list = makeByName("wren.system.JobList", {Value(runtime::make<wren::system::ThreadPool>())});
             const double total = wren::system::ThreadPool::__totalWorkPriority;
             call(*list, "push", {Value(runtime::make<wren::system::JobData>(nullptr, Value()))});
             EXPECT_EQ(wren::system::ThreadPool::__totalWorkPriority, total);  // no pool to count for
             call(*list, "pop");
             EXPECT_TRUE(list->getClass()->getField(*list, "pool").isNull());
         }},
        {"an audio engine made for a source",
         [] {
             auto engine = makeByName("wren._internal.backend.native.NativeAudioSource",
                                      {Value(runtime::make<wren::media::AudioSource>())});
             call(*engine, "getCurrentTime");
             call(*engine, "play");
             EXPECT_TRUE(engine->getClass()->getField(*engine, "parent").isNull());
         }},
        {"a job written into a pool's output",
         [] {
             auto pool = runtime::make<wren::system::ThreadPool>(0, 1, false);
             const ClassInfo* c = pool->getClass();
             c->setField(*pool, "__activeJob", Value(runtime::make<wren::system::JobData>(nullptr, Value())));
             const Value job = c->getField(*pool, "__activeJob");
             ASSERT_FALSE(job.isNull());
             EXPECT_GE(job.field("id").toInt32(), 0);
             call(*pool, "sendProgress", {Value(1)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run();
        } catch (const runtime::Exception& e) {
            ADD_FAILURE() << "threw " << e.what();
        }
    }
}

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/app/Future.h"
#include "wren/app/FutureWork.h"
#include "wren/app/Promise.h"

using runtime::Ref;
using runtime::Value;
using wren::app::Future;
using wren::app::FutureWork;
using wren::app::Promise;

namespace {
namespace future_test {

// Everything a future tells its listeners, in order.
struct Heard {
    std::vector<std::string> seen;
    Future::Listener tag(const std::string& name) {
        return [this, name](const Value& v) { seen.push_back(name + ":" + v.toString()); };
    }
    Future::ProgressListener progress(const std::string& name) {
        return [this, name](int32_t done, int32_t total) {
            seen.push_back(name + ":" + std::to_string(done) + "/" + std::to_string(total));
        };
    }
};

std::string errorText(const Value& error) {
    auto e = error.as<runtime::Exception>();
    return e ? e->message() : error.toString();
}

// Runs the shared pool's update step until the future settles (the worker finishes on its own time).
void settle(const Ref<Future>& future) {
    testsupport::eventually([&] { return future->isComplete || future->isError; },
                            [] {
                                if (FutureWork::threadPool) FutureWork::threadPool->__update(16);
                            });
}

}  // namespace future_test
}  // namespace


TEST(Future, SettledFuturesAnswerAtOnce) {
    future_test::Heard log;
    auto done = Future::withValue(5);
    done->onComplete(log.tag("c"))->onError(log.tag("e"))->onProgress(log.progress("p"));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"c:5"}));
    ASSERT_TRUE(done->__progressListeners);
    EXPECT_EQ(done->__progressListeners->size(), 1u);
    EXPECT_FALSE(done->__errorListeners);

    log.seen.clear();
    auto failed = Future::withError("bad");
    failed->onComplete(log.tag("c"))->onError(log.tag("e"));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"e:bad"}));
    EXPECT_FALSE(failed->__completeListeners);

    // A null listener changes nothing.
    auto pending = runtime::make<Future>();
    pending->onComplete(nullptr)->onError(nullptr)->onProgress(nullptr);
    EXPECT_FALSE(pending->__completeListeners || pending->__errorListeners || pending->__progressListeners);
}

TEST(Future, ListenersRunInOrderAndLateOnesAtOnce) {
    future_test::Heard log;
    auto promise = runtime::make<Promise>();
    auto future = promise->future;
    future->onComplete([&](const Value& v) {
        log.seen.push_back("first:" + v.toString());
        future->onComplete(log.tag("third"));
    });
    future->onComplete(log.tag("second"));
    promise->complete(7);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"first:7", "third:7", "second:7"}));
    EXPECT_FALSE(future->__completeListeners);
    EXPECT_TRUE(future->isComplete);
}

TEST(Future, SettlingIsFinal) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "c<n>" completes with n, "e<n>" fails with n, "p" reports 1 of 10
        bool complete, error;
        std::string value, listened;
    };
    const Case cases[] = {
        {"complete then error", {"c1", "e2"}, true, false, "1", "c:1"},
        {"error then complete", {"e1", "c2"}, false, true, "1", "e:1"},
        {"second complete replaces quietly", {"c1", "c2"}, true, false, "2", "c:1"},
        {"second error replaces quietly", {"e1", "e2"}, false, true, "2", "e:1"},
        {"progress only while pending", {"p", "c1", "p"}, true, false, "1", "p:1/10 c:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        future_test::Heard log;
        auto promise = runtime::make<Promise>();
        promise->future->onComplete(log.tag("c"))->onError(log.tag("e"))->onProgress(log.progress("p"));
        for (const auto& s : c.steps) {
            if (s[0] == 'c') promise->complete(std::stoi(s.substr(1)));
            if (s[0] == 'e') promise->error(std::stoi(s.substr(1)));
            if (s[0] == 'p') promise->progress(1, 10);
        }
        const auto& f = *promise->future;
        EXPECT_EQ(f.isComplete, c.complete);
        EXPECT_EQ(f.isError, c.error);
        EXPECT_EQ((c.complete ? f.value : f.error).toString(), c.value);
        std::string listened;
        for (const auto& s : log.seen) listened += (listened.empty() ? "" : " ") + s;
        EXPECT_EQ(listened, c.listened);
    }

    // A listener added after the second completion sees the second value.
    future_test::Heard log;
    auto promise = runtime::make<Promise>();
    promise->complete(1)->complete(2);
    promise->future->onComplete(log.tag("late"));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"late:2"}));
}

TEST(Future, ProgressReachesEveryListenerAndKeepsThem) {
    future_test::Heard log;
    auto promise = runtime::make<Promise>();
    promise->future->onProgress(log.progress("a"))->onProgress(log.progress("b"));
    promise->progress(1, 10)->progress(2, 10);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"a:1/10", "b:1/10", "a:2/10", "b:2/10"}));
}

TEST(Future, ThrowingListenerLeavesTheRestWaiting) {
    future_test::Heard log;
    auto promise = runtime::make<Promise>();
    promise->future->onComplete([](const Value&) { throw runtime::Exception("listener"); });
    promise->future->onComplete(log.tag("after"));
    EXPECT_THROW(promise->complete(3), runtime::Exception);
    EXPECT_TRUE(promise->future->isComplete);
    EXPECT_EQ(promise->future->value, Value(3));
    EXPECT_TRUE(log.seen.empty());
    ASSERT_TRUE(promise->future->__completeListeners);
    EXPECT_EQ(promise->future->__completeListeners->size(), 2u);
}

TEST(Future, WorkOnTheCallingThread) {
    auto returnsNull = runtime::make<Future>([] { return Value(); });
    EXPECT_TRUE(returnsNull->isComplete);
    EXPECT_TRUE(returnsNull->value.isNull());

    auto returnsValue = runtime::make<Future>([] { return Value("v"); });
    EXPECT_EQ(returnsValue->value, Value("v"));

    auto throws = runtime::make<Future>([]() -> Value { throw runtime::Exception("no"); });
    EXPECT_TRUE(throws->isError);
    EXPECT_FALSE(throws->isComplete);
    EXPECT_EQ(future_test::errorText(throws->error), "no");
}

TEST(Future, ThenOnSettledFutures) {
    auto next = Future::withValue("next");
    int calls = 0;
    auto chained = Future::withValue(1)->then([&](const Value& v) {
        ++calls;
        EXPECT_EQ(v, Value(1));
        return next;
    });
    EXPECT_EQ(chained, next);
    EXPECT_EQ(calls, 1);

    auto failed = Future::withError("first");
    auto fromFailed = failed->then([&](const Value&) {
        ++calls;
        return next;
    });
    EXPECT_NE(fromFailed, failed);
    EXPECT_TRUE(fromFailed->isError);
    EXPECT_EQ(fromFailed->error, Value("first"));
    EXPECT_EQ(calls, 1);

    // A completed future whose next makes no future gives no future.
    EXPECT_FALSE(Future::withValue(1)->then([](const Value&) { return Ref<Future>(); }));
}

TEST(Future, ThenOnPendingFutures) {
    struct Case {
        const char* name;
        bool firstFails;
        enum { Completes, Fails, Nothing } next;
        bool complete;
        std::string outcome;
    };
    const Case cases[] = {
        {"next completes", false, Case::Completes, true, "c:2"},
        {"first fails", true, Case::Completes, false, "e:first"},
        {"next fails", false, Case::Fails, false, "e:second"},
        {"next makes no future", false, Case::Nothing, false, "e:then() requires next to return a future."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = runtime::make<Promise>();
        auto second = runtime::make<Promise>();
        auto chained = first->future->then([&](const Value& v) {
            EXPECT_EQ(v, Value(1));
            if (c.next == Case::Nothing) return Ref<Future>();
            return second->future;
        });
        future_test::Heard log;
        chained->onComplete(log.tag("c"))->onError([&](const Value& e) { log.seen.push_back("e:" + future_test::errorText(e)); });
        chained->onProgress(log.progress("p"));

        first->progress(1, 4);
        EXPECT_EQ(log.seen, (std::vector<std::string>{"p:1/4"}));
        log.seen.clear();
        if (c.firstFails) {
            first->error("first");
        } else {
            first->complete(1);
            second->progress(3, 4);  // the second future's progress is not passed on
            EXPECT_TRUE(log.seen.empty() || c.next == Case::Nothing);
            if (c.next == Case::Completes) second->complete(2);
            if (c.next == Case::Fails) second->error("second");
        }
        EXPECT_EQ(chained->isComplete, c.complete);
        EXPECT_EQ(chained->isError, !c.complete);
        EXPECT_EQ(log.seen, (std::vector<std::string>{c.outcome}));
    }
}

TEST(Future, CompleteWithFollowsAnotherFuture) {
    auto library = runtime::make<runtime::DynamicObject>();
    auto promise = runtime::make<wren::app::Promise_wren_utils_AssetLibrary>();
    promise->completeWith(Future::withValue(Value(library)));
    EXPECT_TRUE(promise->future->isComplete);
    EXPECT_EQ(promise->future->value.asObject(), Ref<runtime::Object>(library));

    auto following = runtime::make<wren::app::Promise_wren_utils_AssetLibrary>();
    auto source = runtime::make<Promise>();
    future_test::Heard log;
    following->future->onProgress(log.progress("p"))->onError(log.tag("e"));
    following->completeWith(source->future);
    source->progress(1, 2)->error("gone");
    EXPECT_EQ(log.seen, (std::vector<std::string>{"p:1/2", "e:gone"}));
}

TEST(Future, PromiseClassesByName) {
    const char* names[] = {"wren.app.Promise", "wren.app.Promise_String", "wren.app.Promise_io_Bytes",
                           "wren.app.Promise_wren_utils_AssetLibrary"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const runtime::ClassInfo* info = runtime::ClassInfo::forName(name);
        ASSERT_NE(info, nullptr);
        Value promise{info->create()};
        Value future = promise.field("future");
        ASSERT_TRUE(future.as<Future>());
        // A value of another class is refused by the typed promises, which complete with null only
        // when given null; the plain promise takes it as it is, a string promise as text.
        const bool typed = std::string(name) != "wren.app.Promise" && std::string(name) != "wren.app.Promise_String";
        if (typed) {
            try {
                promise.field("complete").call(std::vector<Value>{Value(42)});
                ADD_FAILURE() << "taken";
            } catch (const runtime::Exception& e) {
                EXPECT_EQ(e.message(), "Invalid Cast");
            }
            EXPECT_FALSE(future.field("isComplete").toBool());
        }
        promise.field("complete").call(std::vector<Value>{typed ? Value() : Value(42)});
        EXPECT_TRUE(future.field("isComplete").toBool());
        EXPECT_EQ(future.field("value").toString(), typed ? "null" : "42");
        EXPECT_EQ(future.field("value").isString(), std::string(name) == "wren.app.Promise_String");
    }

    Value made{runtime::ClassInfo::forName("wren.app.Future")->create()};
    EXPECT_FALSE(made.field("isComplete").toBool());
    Value withValue = Value(&wren::app::Future::classInfo()).field("withValue").call(std::vector<Value>{Value(3)});
    EXPECT_EQ(withValue.field("value"), Value(3));
}

TEST(Future, ThreadedWorkSettlesOnALaterUpdate) {
    const auto mainThread = std::this_thread::get_id();
    bool onMain = false;
    auto threaded = runtime::make<Future>([] { return Value(6 * 7); }, true);
    EXPECT_FALSE(threaded->isComplete || threaded->isError);
    threaded->onComplete([&](const Value&) { onMain = std::this_thread::get_id() == mainThread; });
    future_test::settle(threaded);
    EXPECT_TRUE(threaded->isComplete);
    EXPECT_EQ(threaded->value, Value(42));
    EXPECT_TRUE(onMain);

    auto failing = runtime::make<Future>([]() -> Value { throw runtime::Exception("worker failed"); }, true);
    future_test::settle(failing);
    EXPECT_TRUE(failing->isError);
    EXPECT_EQ(future_test::errorText(failing->error), "worker failed");

    // Errors travel through a chain built on threaded work.
    auto chained = runtime::make<Future>([]() -> Value { throw runtime::Exception("deep"); }, true)
                       ->then([](const Value& v) { return Future::withValue(v); });
    future_test::settle(chained);
    EXPECT_EQ(future_test::errorText(chained->error), "deep");

    EXPECT_TRUE(FutureWork::promises->empty());
    const Value byName{&FutureWork::classInfo()};
    EXPECT_EQ(byName.field("maxThreads"), Value(1));
    EXPECT_TRUE(byName.field("promises").isAnonymous());
    EXPECT_EQ(byName.field("threadPool").asObject(), Ref<runtime::Object>(FutureWork::threadPool));
    ASSERT_TRUE(FutureWork::threadPool);
    EXPECT_EQ(FutureWork::threadPool->__idleThreads->size(), 1u);  // one thread, kept for reuse
}

TEST(Future, ThreadedWorkOnlyFromTheMainThread) {
    // The shared pool is made on the main thread first.
    auto first = runtime::make<Future>([] { return Value(1); }, true);
    future_test::settle(first);
    std::string thrown;
    std::thread other([&] {
        try {
            (void)runtime::make<Future>([] { return Value(1); }, true);
        } catch (const runtime::Exception& e) {
            thrown = e.message();
        }
    });
    other.join();
    EXPECT_EQ(thrown, "Call run() only from the main thread.");
}

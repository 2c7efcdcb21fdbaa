// Requests driven the way the running program drives them: each update fires the due timers
// (the network progress timer among them) and then the application's update, where the thread
// pools hand their reports to the main thread.
#pragma once

#include <chrono>
#include <functional>

#include "../app/ShellFixture.h"
#include "Eventually.h"
#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/app/Future.h"

class HttpTest : public ShellTest {
protected:
    using Backend = wren::_internal::backend::native::NativeHTTPRequest;

    void SetUp() override {
        ShellTest::SetUp();
        savedCookies_ = Backend::cookieList;
        Backend::cookieList.reset();
    }
    void TearDown() override {
        // The shared network loop is left idle, so that nothing of this test runs into the next.
        pumpUntil([] { return !Backend::multiThreadPoolRunning; });
        Backend::cookieList = savedCookies_;
        ShellTest::TearDown();
    }

    void update() {
        auto& backend = *app->__backend;
        backend.applicationEventInfo->type = 0;
        backend.applicationEventInfo->deltaTime = 16;
        backend.handleApplicationEvent();
    }
    bool pumpUntil(const std::function<bool()>& done) {
        return testsupport::eventually(done, [this] { update(); }, std::chrono::seconds(20), std::chrono::milliseconds(1));
    }
    bool settle(const runtime::Ref<wren::app::Future>& future) {
        return pumpUntil([&] { return future->isComplete || future->isError; });
    }

private:
    std::optional<std::vector<std::string>> savedCookies_;
};

// The library entry: the root movie clip, the clock, the address navigateToURL opens (and which
// addresses it hands on at all) and timeouts fired from updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/net/URLRequest.h"
#include "heron/net/URLVariables.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/app/Application.h"
#include "wren/system/Timer.h"

using heron::Lib;
using runtime::Ref;
using runtime::Value;

namespace lib_test {

std::vector<std::string> opened;
void recordOpen(const std::string& target) { opened.push_back(target); }
double fixedClock() { return 1234.9; }

class LibTest : public ::testing::Test {
protected:
    void SetUp() override {
        wren::_internal::backend::native::NativeCFFI::__init();
        app = runtime::make<wren::app::Application>();
        savedRoot = heron::utils::_internal::Lib::current;
        savedTimerID = Lib::__lastTimerID;
        const auto* entry = runtime::native::findEntry("wren_system_open_file");
        if (entry) savedOpener = *entry;
        runtime::native::registerEntry("wren_system_open_file", "sv", reinterpret_cast<runtime::native::AnyFunction>(&recordOpen));
        opened.clear();
    }
    void TearDown() override {
        if (!savedOpener.name.empty()) runtime::native::registerEntry(savedOpener.name, savedOpener.signature, savedOpener.function);
        heron::utils::_internal::Lib::current = savedRoot;
        Lib::__lastTimerID = savedTimerID;
        Lib::__timers.clear();
        app = nullptr;
    }
    void fireTimers() {
        for (auto& t : wren::system::Timer::runningTimers)
            if (t) t->nextFireTime = -1e300;
        app->__backend->updateTimer();
    }

    Ref<wren::app::Application> app;
    Ref<heron::display::MovieClip> savedRoot;
    uint32_t savedTimerID = 0;
    runtime::native::Entry savedOpener;
};

}  // namespace lib_test

using lib_test::LibTest;

TEST_F(LibTest, TheRootIsMadeOnceAndTheClockIsTruncated) {
    heron::utils::_internal::Lib::current = nullptr;
    auto* root = Lib::get_current();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Lib::get_current(), root);
    EXPECT_EQ(Lib::current_.get(), root) << "one variable under both names";

    auto real = wren::_internal::backend::native::NativeCFFI::getSlot_("wren_system_get_timer");
    wren::_internal::backend::native::NativeCFFI::setSlot_("wren_system_get_timer",
                                                            reinterpret_cast<runtime::native::AnyFunction>(&lib_test::fixedClock));
    EXPECT_EQ(Lib::getTimer(), 1234);
    wren::_internal::backend::native::NativeCFFI::setSlot_("wren_system_get_timer", real);
}

TEST_F(LibTest, NavigationEncodesVariablesAndOpensOnlyBrowserAddresses) {
    auto variables = heron::net::URLVariables::_new();
    variables->set("q", Value("a b&c"));
    struct Case {
        const char* url;
        Value data;
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.com/page.html", Value(variables), "https://example.com/page.html?q=a%20b%26c", true},
        {"http://example.com/page.html?x=1", Value(variables), "http://example.com/page.html?x=1&q=a%20b%26c", true},
        {"mailto:someone@example.com", Value("a=1"), "mailto:someone@example.com", true},
        {"page.html", Value(variables), "page.html?q=a%20b%26c", false},
        {"file:///etc/passwd", Value(), "file:///etc/passwd", false},
        {"/usr/bin/xterm", Value(), "/usr/bin/xterm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        lib_test::opened.clear();
        auto request = runtime::make<heron::net::URLRequest>(std::string(c.url));
        request->data = c.data;
        EXPECT_EQ(Lib::navigationURL_(*request), std::string(c.address));
        Lib::navigateToURL(request);
        EXPECT_EQ(lib_test::opened, c.opens ? std::vector<std::string>{c.address} : std::vector<std::string>{});
    }
    auto empty = runtime::make<heron::net::URLRequest>(std::string("https://x.org/"));
    empty->data = Value(heron::net::URLVariables::_new());
    EXPECT_EQ(Lib::navigationURL_(*empty), std::string("https://x.org/?"));
    EXPECT_EQ(Lib::navigationURL_(*runtime::make<heron::net::URLRequest>(std::string("https://x.org/"))), "https://x.org/");
}

TEST_F(LibTest, TimeoutsFireOnceFromAnUpdateWithTheirArguments) {
    Lib::__lastTimerID = 0;
    std::vector<std::string> calls;
    const uint32_t first = Lib::setTimeout(
        [&](runtime::Args a) {
            calls.push_back("first " + a[0].toString() + (Lib::__timers.count(1) ? " listed" : " unlisted"));
            return Value();
        },
        10, std::vector<Value>{Value(7)});
    const uint32_t second = Lib::setTimeout(
        [&](runtime::Args a) {
            calls.push_back("second " + std::to_string(a.size()));
            return Value();
        },
        10);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(Lib::__timers.size(), 2u);
    EXPECT_TRUE(calls.empty());
    fireTimers();
    fireTimers();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7 unlisted", "second 0"}));
    EXPECT_TRUE(Lib::__timers.empty());
}

// URL requests, their defaults and decoded variables, and the URL loader's events against a
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "LoopbackServer.h"
#include "heron/events/ErrorEvent.h"
#include "heron/events/Event.h"
#include "heron/events/HTTPStatusEvent.h"
#include "heron/net/URLLoader.h"
#include "heron/net/URLRequest.h"
#include "heron/net/URLRequestDefaults.h"
#include "heron/net/URLRequestHeader.h"
#include "heron/net/URLVariables.h"
#include "heron/utils/ByteArray.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/app/Application.h"
#include "wren/net/_HTTPRequest_String.h"

using heron::net::URLLoader;
using heron::net::URLRequest;
using heron::net::URLRequestDefaults;
using heron::net::URLVariables;
using runtime::Ref;
using runtime::Value;

namespace urlloader_test {

std::string fieldsOf(const runtime::DynamicObject& object) {
    std::string out;
    for (const auto& [name, value] : object.fields()) out += "[" + name + "=" + value.toString() + "]";
    return out;
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        wren::_internal::backend::native::NativeCFFI::__init();
        app = runtime::make<wren::app::Application>();
    }
    void TearDown() override {
        pumpUntil([] { return !wren::_internal::backend::native::NativeHTTPRequest::multiThreadPoolRunning; });
        app = nullptr;
    }
    bool pumpUntil(const std::function<bool()>& done) {
        return testsupport::eventually(
            done,
            [this] {
                app->__backend->updateTimer();
                app->onUpdate->dispatch(16);
            },
            std::chrono::seconds(20), std::chrono::milliseconds(1));
    }
    // Every event of the loader as "type" or "type:detail", in order.
    void record(URLLoader& loader) {
        for (const char* type : {"open", "progress", "httpResponseStatus", "httpStatus", "complete", "ioError", "securityError"}) {
            loader.addEventListener(type, [this, &loader](heron::events::Event& e) {
                std::string entry = e.type;
                if (auto* status = dynamic_cast<heron::events::HTTPStatusEvent*>(&e)) entry += ":" + std::to_string(status->status);
                if (auto* error = dynamic_cast<heron::events::ErrorEvent*>(&e)) entry += ":" + error->text;
                if (e.type == "complete") entry += loader.data.isNull() ? ":no data" : ":data";
                if (e.type != "progress" || events.empty() || events.back() != "progress") events.push_back(entry);
            });
        }
    }

    Ref<wren::app::Application> app;
    std::vector<std::string> events;
};

}  // namespace urlloader_test

using urlloader_test::LoaderTest;

TEST(URLRequestRecords, NewRequestsCopyTheDefaults) {
    const URLRequest plain;
    EXPECT_FALSE(plain.url);
    EXPECT_EQ(plain.method, "GET");
    EXPECT_FALSE(plain.contentType);
    EXPECT_EQ(plain.idleTimeout, 30000);
    EXPECT_TRUE(plain.followRedirects && plain.manageCookies);
    EXPECT_FALSE(plain.withCredentials);
    EXPECT_FALSE(plain.userAgent);
    EXPECT_TRUE(plain.requestHeaders.empty());
    for (const double timeout : {5000.0, -1.0, 0.0}) {
        SCOPED_TRACE(timeout);
        URLRequestDefaults::idleTimeout = timeout;
        EXPECT_EQ(URLRequest("x").idleTimeout, timeout > 0 ? timeout : 30000);
    }
    URLRequestDefaults::idleTimeout = 0;
    const heron::net::URLRequestHeader header;
    EXPECT_EQ(header.name, "");
    EXPECT_EQ(header.value, "");
}

TEST(URLRequestRecords, VariablesDecodeFormText) {
    struct Case {
        const char* source;
        const char* fields;
    } cases[] = {
        {"a=1;b=hello+world&c=%41%42&d", "[a=1][b=hello world][c=AB][d=]"},
        {"=x&y=", "[y=]"},
        {"a=1&a=2", "[a=2]"},
        {"p=%4", "[p=%4]"},
        {"a=1&", "[a=1][=]"},
        {"n=%C3%A9", "[n=\xC3\xA9]"},
        // Escaped bytes that are no UTF-8 become replacement characters, not a broken text.
        {"%FF=%C3x", "[\xEF\xBF\xBD=\xEF\xBF\xBDx]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(urlloader_test::fieldsOf(*URLVariables::_new(std::string(c.source))), c.fields);
    }
    auto reused = URLVariables::_new(std::string("old=1"));
    URLVariables::decode(*reused, "new=2");
    EXPECT_EQ(urlloader_test::fieldsOf(*reused), "[new=2]") << "earlier fields are removed first";
}

TEST(URLRequestRecords, PreparedRequestCarriesBodyHeadersAndOptions) {
    auto http = runtime::make<wren::net::_HTTPRequest_String>();
    auto request = runtime::make<URLRequest>("http://127.0.0.1:1/x");
    request->idleTimeout = 2500.7;
    request->method = "PATCH";
    request->requestHeaders.push_back(runtime::make<heron::net::URLRequestHeader>("X-One", std::nullopt));
    auto form = URLVariables::_new(std::string("a=1&b=2"));
    request->data = Value(form);
    auto loader = runtime::make<URLLoader>();
    loader->__prepareRequest(http, request);
    EXPECT_EQ(http->timeout, 2500);
    EXPECT_EQ(http->method, "PATCH");
    EXPECT_FALSE(http->contentType) << "null replaces the request's own default";
    EXPECT_EQ(urlloader_test::fieldsOf(*http->formData), "[a=1][b=2]");
    ASSERT_EQ(http->headers->items.size(), 1u);
    EXPECT_TRUE(http->enableResponseHeaders);

    auto textBody = runtime::make<wren::net::_HTTPRequest_String>();
    request->data = Value("caf\xC3\xA9");
    loader->__prepareRequest(textBody, request);
    ASSERT_TRUE(textBody->data);
    EXPECT_EQ(textBody->data->length, 5);
    EXPECT_EQ(textBody->formData->size(), 0u);
}

TEST_F(LoaderTest, ASuccessfulLoadReportsEveryEventInOrder) {
    testsupport::LoopbackServer server([](const std::string&) {
        return testsupport::LoopbackServer::ok("a=1&b=2", "X-Test: yes\r\n");
    });
    struct Case {
        int format;
        const char* kind;
    } cases[] = {{1, "text"}, {2, "variables"}, {0, "bytes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        events.clear();
        auto loader = runtime::make<URLLoader>();
        loader->dataFormat = Value(c.format);
        record(*loader);
        Ref<heron::events::HTTPStatusEvent> responseStatus;
        loader->addEventListener("httpResponseStatus", [&](heron::events::Event& e) {
            responseStatus = Ref<heron::events::HTTPStatusEvent>(static_cast<heron::events::HTTPStatusEvent*>(&e));
        });
        loader->load(runtime::make<URLRequest>(server.url("/data")));
        ASSERT_TRUE(pumpUntil([&] { return !events.empty() && events.back().rfind("complete", 0) == 0; }));
        std::erase(events, "progress");
        EXPECT_EQ(events, (std::vector<std::string>{"open", "httpResponseStatus:200", "httpStatus:200", "complete:data"}));
        EXPECT_EQ(loader->bytesLoaded, 0);
        EXPECT_EQ(loader->bytesTotal, 0);
        ASSERT_TRUE(responseStatus);
        EXPECT_EQ(responseStatus->responseURL, server.url("/data"));
        bool sawHeader = false;
        for (const Value& h : responseStatus->responseHeaders->items) {
            if (auto header = h.as<heron::net::URLRequestHeader>()) sawHeader |= header->name == "X-Test" && header->value == "yes";
        }
        EXPECT_TRUE(sawHeader);
        if (c.format == 1) {
            EXPECT_EQ(loader->data.toString(), "a=1&b=2");
        }
        if (c.format == 2) {
            EXPECT_EQ(urlloader_test::fieldsOf(*loader->data.asAnonymous()), "[a=1][b=2]");
        }
        if (c.format == 0) {
            EXPECT_EQ(loader->data.as<heron::utils::ByteArray>()->get_length(), 7);
        }
    }
}

TEST_F(LoaderTest, AFailedLoadEndsInOneErrorEventAndFormFieldsReachTheServer) {
    testsupport::LoopbackServer server([](const std::string&) {
        return testsupport::LoopbackServer::response("404 Not Found", "gone");
    });
    auto loader = runtime::make<URLLoader>();
    record(*loader);
    auto request = runtime::make<URLRequest>(server.url("/missing"));
    request->method = "POST";
    request->data = Value(URLVariables::_new(std::string("q=a b")));
    loader->load(request);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty() && events.back().rfind("ioError", 0) == 0; }));
    std::erase(events, "progress");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "open");
    EXPECT_EQ(events[1], "httpResponseStatus:404");
    EXPECT_EQ(events[2], "httpStatus:404");
    EXPECT_EQ(events[3].rfind("ioError:", 0), 0u);
    EXPECT_FALSE(loader->data.isNull()) << "the failed transfer's body";
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(testsupport::LoopbackServer::bodyOf(server.requests()[0]), "q=a%20b");
}

TEST_F(LoaderTest, ErrorValuesReading403BecomeSecurityErrors) {
    struct Case {
        Value error;
        const char* expected;
    } cases[] = {
        {Value(403), "securityError:403"},
        {Value(" 403.0e0 forbidden"), "securityError: 403.0e0 forbidden"},
        {Value("4030"), "ioError:4030"},
        {Value(""), "ioError:"},
        {Value(), "ioError:null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        events.clear();
        auto loader = runtime::make<URLLoader>();
        record(*loader);
        loader->httpRequest_onError(c.error);
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0], "httpResponseStatus:0");
        EXPECT_EQ(events[2], c.expected);
    }
}

// A server that sends its headers and then falls silent: the transfer ends with an "ioError" once
// nothing has arrived for the request's idle timeout, instead of waiting for as long as the
// connection lives.
TEST_F(LoaderTest, AStalledTransferEndsAfterTheIdleTimeout) {
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    testsupport::LoopbackServer server(testsupport::LoopbackServer::Stream([&](const std::string&, const testsupport::LoopbackServer::Send& send) {
        send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\n");
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return released; });
    }));
    // Lets the silent server go however the test ends.
    struct Release {
        std::mutex& mutex;
        std::condition_variable& wake;
        bool& released;
        ~Release() {
            {
                std::lock_guard lock(mutex);
                released = true;
            }
            wake.notify_all();
        }
    } release{mutex, wake, released};

    auto loader = runtime::make<URLLoader>();
    record(*loader);
    auto request = runtime::make<URLRequest>(server.url("/stall"));
    request->idleTimeout = 1000;
    const auto start = std::chrono::steady_clock::now();
    loader->load(request);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty() && events.back().rfind("ioError", 0) == 0; }));
    const auto waited = std::chrono::steady_clock::now() - start;
    std::erase(events, "progress");
    EXPECT_EQ(events, (std::vector<std::string>{"open", "httpResponseStatus:200", "httpStatus:200", "ioError:Timeout was reached"}));
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
}

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "HttpFixture.h"
#include "LoopbackServer.h"
#include "SelfSignedTlsServer.h"
#include "wren/net/HTTPRequestHeader.h"
#include "wren/net/_HTTPRequestErrorResponse.h"
#include "wren/net/_HTTPRequest_Bytes.h"
#include "wren/net/_HTTPRequest_String.h"
#include "wren/net/curl/CURL.h"

using runtime::Ref;
using runtime::Value;
using testsupport::LoopbackServer;
using wren::net::HTTPRequestHeader;
using wren::net::_HTTPRequest_Bytes;
using wren::net::_HTTPRequest_String;

namespace {
namespace http_request_test {

std::string textOf(const Value& v) {
    const auto bytes = v.as<wren::utils::Bytes>();
    if (!bytes || !bytes->getData()) return {};
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->availableLength())};
}

bool hasLine(const std::string& request, const std::string& line) { return request.find("\r\n" + line + "\r\n") != std::string::npos; }

Value header(const char* name, const char* value) { return Value(runtime::make<HTTPRequestHeader>(name, value)); }

}  // namespace http_request_test
}  // namespace

using namespace http_request_test;

TEST_F(HttpTest, NewRequestCarriesItsDefaultsAndItsOwnBackend) {
    auto request = runtime::make<_HTTPRequest_String>();
    EXPECT_FALSE(request->uri);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request->timeout, 30000);
    EXPECT_TRUE(request->followRedirects);
    EXPECT_TRUE(request->manageCookies);
    EXPECT_FALSE(request->enableResponseHeaders);
    EXPECT_FALSE(request->withCredentials);
    EXPECT_TRUE(request->headers->items.empty());
    EXPECT_EQ(request->formData->size(), 0u);
    EXPECT_EQ(request->responseStatus, 0);
    EXPECT_TRUE(request->responseData.isNull());
    EXPECT_EQ(request->__backend->parent, request.get());
    EXPECT_NE(runtime::make<_HTTPRequest_String>()->__backend, request->__backend);

    Value byName(request);
    byName.setField("timeout", Value(1500.9));
    EXPECT_EQ(request->timeout, 1500);
    byName.setField("data", Value("not bytes"));
    EXPECT_EQ(request->data, nullptr);
    EXPECT_THROW(byName.setField("noSuchField", Value(1)), runtime::Exception);

    const auto noValue = runtime::make<HTTPRequestHeader>("X-A", std::nullopt);
    EXPECT_EQ(noValue->value, "");
    EXPECT_FALSE(runtime::make<HTTPRequestHeader>(std::nullopt)->name);
}

TEST_F(HttpTest, RequestsGoOnTheWireAsTheFrontDescribesThem) {
    LoopbackServer server([](const std::string&) { return LoopbackServer::ok("fine"); });
    const std::string form = "a=x%20y&b=null&c=%7E%C3%A9";
    struct WireCase {
        const char* name;
        const char* method;
        const char* path;
        bool withForm;
        std::optional<std::string> data;
        std::optional<std::string> contentType;
        std::vector<Value> headers;
        std::optional<std::string> userAgent;
        std::string requestLine;
        std::string body;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<WireCase> cases = {
        {"GET with form", "GET", "/p", true, {}, {}, {}, {}, "GET /p?" + form, "", {"User-Agent: libcurl-agent/1.0"}, {"Content-Type"}},
        {"GET with form after a query", "GET", "/p?q=1", true, {}, {}, {}, {}, "GET /p?q=1&" + form, "", {}, {}},
        {"POST with form", "POST", "/p", true, {}, {}, {}, {}, "POST /p", form,
         {"Content-Type: application/x-www-form-urlencoded", "Content-Length: " + std::to_string(form.size())}, {}},
        {"data wins over form", "POST", "/p", true, "raw", {}, {}, {}, "POST /p", "raw", {"Content-Type: application/octet-stream"}, {}},
        {"POST without a body", "POST", "/p", false, {}, {}, {}, {}, "POST /p", "", {"Content-Length: 0"}, {}},
        {"PUT with data", "PUT", "/p", false, "raw", {}, {}, {}, "PUT /p", "raw", {"Content-Length: 3"}, {}},
        {"DELETE as written", "DELETE", "/p", false, {}, {}, {}, {}, "DELETE /p", "", {}, {}},
        {"lower-case get is another method", "get", "/p", true, {}, {}, {}, {}, "get /p", form, {}, {}},
        {"HEAD", "HEAD", "/p", false, {}, {}, {}, {}, "HEAD /p", "", {}, {}},
        {"headers and content types", "GET", "/p", false, {}, {},
         {header("X-A", "1"), header("content-type", "lower"), header("Content-Type", "first"), header("Content-Type", "second")}, "me",
         "GET /p", "", {"X-A: 1", "content-type: lower", "Content-Type: second", "User-Agent: me"}, {"Content-Type: first"}},
        {"the front's content type wins", "GET", "/p", false, {}, "text/x-front", {header("Content-Type", "h")}, {}, "GET /p", "",
         {"Content-Type: text/x-front"}, {"Content-Type: h"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = runtime::make<_HTTPRequest_String>();
        request->method = c.method;
        request->contentType = c.contentType;
        request->userAgent = c.userAgent;
        if (c.withForm) {
            request->formData->set("a", Value("x y"));
            request->formData->set("b", Value());
            request->formData->set("c", Value("~\xC3\xA9"));
        }
        if (c.data) request->data = wren::utils::Bytes::ofString(*c.data);
        request->headers->edit() = c.headers;
        auto future = request->load(server.url(c.path));
        ASSERT_TRUE(settle(future));
        EXPECT_TRUE(future->isComplete) << future->error.toString();
        const std::string sent = server.requests().back();
        EXPECT_EQ(sent.rfind(c.requestLine + " HTTP/1.1\r\n", 0), 0u) << sent;
        EXPECT_EQ(LoopbackServer::bodyOf(sent), c.body);
        for (const auto& line : c.present) EXPECT_TRUE(hasLine(sent, line)) << line << "\n" << sent;
        for (const auto& line : c.absent) EXPECT_EQ(sent.find("\r\n" + line), std::string::npos) << line << "\n" << sent;
    }
}

TEST_F(HttpTest, StatusDecidesBetweenCompletionAndFailure) {
    LoopbackServer server([](const std::string& request) -> std::string {
        if (request.rfind("GET /moved", 0) == 0) return LoopbackServer::response("302 Found", "see elsewhere", "Location: /landing\r\n");
        if (request.rfind("GET /missing", 0) == 0) return LoopbackServer::response("404 Not Found", "no such thing");
        if (request.rfind("GET /broken", 0) == 0) return LoopbackServer::response("500 Internal Server Error", "");
        return LoopbackServer::ok("landed");
    });
    struct StatusCase {
        const char* path;
        bool follow;
        int32_t status;
        bool completes;
        std::string text;      // the completed text, or the error text
        std::string received;  // the body left in responseData after a failure
    };
    const StatusCase cases[] = {
        {"/ok", true, 200, true, "landed", ""},
        {"/moved", false, 302, true, "see elsewhere", ""},
        {"/moved", true, 200, true, "landed", ""},
        {"/missing", true, 404, false, "Status 404", "no such thing"},
        {"/broken", true, 500, false, "Status 500", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.follow ? " followed" : ""));
        auto request = runtime::make<_HTTPRequest_String>();
        request->followRedirects = c.follow;
        auto future = request->load(server.url(c.path));
        ASSERT_TRUE(settle(future));
        EXPECT_EQ(request->responseStatus, c.status);
        ASSERT_EQ(future->isComplete, c.completes);
        if (c.completes) {
            EXPECT_EQ(future->value.toString(), c.text);
            EXPECT_EQ(request->responseData.toString(), c.text);
        } else {
            EXPECT_EQ(future->error.toString(), c.text);
            ASSERT_TRUE(request->responseData.as<wren::utils::Bytes>());
            EXPECT_EQ(textOf(request->responseData), c.received);
        }
    }
}

TEST_F(HttpTest, ResponseHeadersAreCollectedOnlyWhenAsked) {
    LoopbackServer server([](const std::string&) {
        return LoopbackServer::ok("", "X-Plain: v\r\nX-Spaced  :   spaced value  \r\nX-Colon: a: b\r\nX-Tight:v\r\n");
    });
    auto request = runtime::make<_HTTPRequest_String>();
    ASSERT_TRUE(settle(request->load(server.url("/"))));
    EXPECT_EQ(request->responseHeaders, nullptr);

    request = runtime::make<_HTTPRequest_String>();
    request->enableResponseHeaders = true;
    ASSERT_TRUE(settle(request->load(server.url("/"))));
    ASSERT_TRUE(request->responseHeaders);
    std::vector<std::pair<std::string, std::string>> got;
    for (const Value& v : request->responseHeaders->items) {
        const auto h = v.as<HTTPRequestHeader>();
        got.emplace_back(h->name.value_or("?"), h->value.value_or("?"));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Content-Type", "text/plain"}, {"X-Plain", "v"}, {"X-Spaced", "spaced value"}, {"Content-Length", "0"}, {"Connection", "close"}};
    EXPECT_EQ(got, expected);
}

TEST_F(HttpTest, CookiesAreSharedOnlyAmongRequestsThatManageThem) {
    LoopbackServer server([](const std::string& request) {
        if (request.rfind("GET /set", 0) == 0) return LoopbackServer::ok("set", "Set-Cookie: token=abc; Path=/\r\n");
        const size_t at = request.find("\r\nCookie: ");
        return LoopbackServer::ok(at == std::string::npos ? "none" : request.substr(at + 10, request.find("\r\n", at + 2) - at - 10));
    });
    const auto fetch = [&](const char* path, bool manage) {
        auto request = runtime::make<_HTTPRequest_String>();
        request->manageCookies = manage;
        auto future = request->load(server.url(path));
        EXPECT_TRUE(settle(future));
        return future->value.toString();
    };
    EXPECT_EQ(fetch("/echo", true), "none");
    EXPECT_EQ(fetch("/set", true), "set");
    EXPECT_EQ(fetch("/echo", true), "token=abc");
    EXPECT_EQ(fetch("/echo", false), "none") << "a request that does not manage cookies gets none";
    EXPECT_EQ(fetch("/echo", true), "token=abc") << "and its transfer does not wipe the kept ones";
}

TEST_F(HttpTest, NetworkProgressRisesWhileTheBodyArrives) {
    std::mutex mutex;
    std::condition_variable opened;
    bool gate = false;
    LoopbackServer server([&](const std::string&, const LoopbackServer::Send& send) {
        send("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nConnection: close\r\n\r\n" + std::string(1000, 'a'));
        // Untimed: the test opens the gate on every path, however long it is kept from running.
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return gate; });
        send(std::string(2000, 'b'));
    });
    auto request = runtime::make<_HTTPRequest_Bytes>();
    std::vector<std::pair<int32_t, int32_t>> reports;
    bool completedAfterReports = false;
    auto future = request->load(server.url("/slow"));
    future->onProgress([&](int32_t loaded, int32_t total) { reports.emplace_back(loaded, total); });
    future->onComplete([&](const Value&) { completedAfterReports = !reports.empty(); });

    EXPECT_TRUE(pumpUntil([&] { return !reports.empty(); })) << "progress arrives while the body is still coming";
    EXPECT_FALSE(future->isComplete);
    // The worker counts references on the handle while it runs: by name it is neither read nor replaced.
    const runtime::ClassInfo* backend = request->__backend->getClass();
    EXPECT_THROW(backend->getField(*request->__backend, "curl"), runtime::Exception);
    EXPECT_THROW(backend->setField(*request->__backend, "curl", Value()), runtime::Exception);
    {
        std::lock_guard lock(mutex);
        gate = true;
    }
    opened.notify_all();
    ASSERT_TRUE(settle(future));
    EXPECT_TRUE(completedAfterReports);
    EXPECT_EQ(future->value.as<wren::utils::Bytes>()->length, 3000);
    EXPECT_FALSE(backend->getField(*request->__backend, "curl").isNull()) << "handed back once the transfer ended";
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].first, reports[i - 1].first);
        EXPECT_GE(reports[i].second, reports[i - 1].second);
        EXPECT_NE(reports[i], reports[i - 1]) << "an unchanged count is not reported again";
    }
    EXPECT_LE(reports.back().first, 3000);
}

TEST_F(HttpTest, LocalPathsAreReadOnAWorkerAndMissingOnesFail) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("quobbler-http-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct RemoveFolder {
        fs::path path;
        ~RemoveFolder() { fs::remove_all(path); }
    } removeFolder{folder};
    const std::string file = (folder / "a.bin").string();
    std::ofstream(file, std::ios::binary) << "local bytes";
    std::ofstream((folder / "empty.bin").string(), std::ios::binary);

    struct LocalCase {
        std::string uri;
        std::string result;  // contents, or the error text
        bool completes;
    };
    const LocalCase cases[] = {
        {file, "local bytes", true},
        {file + "?v=2", "local bytes", true},
        {(folder / "missing.bin").string() + "?v=2", "Cannot load file: " + (folder / "missing.bin").string(), false},
        {(folder / "empty.bin").string(), "Cannot load file: " + (folder / "empty.bin").string(), false},
        {folder.string(), "Cannot load file: " + folder.string(), false},
        // Only a scheme at the start makes an address; this stays a local path.
        {(folder / "http://a").string(), "Cannot load file: " + (folder / "http://a").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        auto request = runtime::make<_HTTPRequest_Bytes>();
        std::vector<std::string> events;
        auto future = request->load(c.uri);
        future->onProgress([&](int32_t loaded, int32_t total) { events.push_back(std::to_string(loaded) + "/" + std::to_string(total)); });
        future->onComplete([&](const Value&) { events.emplace_back("complete"); });
        ASSERT_TRUE(settle(future));
        EXPECT_EQ(request->responseStatus, 0);
        if (c.completes) {
            EXPECT_EQ(textOf(future->value), c.result);
            EXPECT_EQ(events, (std::vector<std::string>{"11/11", "complete"}));
        } else {
            EXPECT_EQ(future->error.toString(), c.result);
            EXPECT_TRUE(request->responseData.isNull());
        }
        EXPECT_EQ(request->__backend->promise, nullptr);
        EXPECT_EQ(request->__backend->bytes, nullptr);
    }
}

TEST_F(HttpTest, SchemeDecidesTheRoadInAnyCase) {
    LoopbackServer server([](const std::string&) { return LoopbackServer::ok("over the network"); });
    auto request = runtime::make<_HTTPRequest_String>();
    std::string address = server.url("/upper");
    address.replace(0, 4, "HTTP");
    auto future = request->load(address);
    ASSERT_TRUE(settle(future));
    EXPECT_EQ(future->value.toString(), "over the network");
}

TEST_F(HttpTest, UnsafeRequestsAreRefusedBeforeAnythingIsSent) {
    LoopbackServer server([](const std::string& request) -> std::string {
        if (request.rfind("GET /to-file", 0) == 0) return LoopbackServer::response("302 Found", "", "Location: file:///etc/hostname\r\n");
        if (request.rfind("GET /to-ftp", 0) == 0) return LoopbackServer::response("302 Found", "", "Location: ftp://127.0.0.1/x\r\n");
        return LoopbackServer::ok("fine");
    });
    struct Refusal {
        const char* name;
        std::function<void(_HTTPRequest_String&)> spoil;
        std::string error;
    };
    const Refusal refusals[] = {
        {"CR LF in a header value", [](auto& r) { r.headers->edit() = {header("X-A", "1\r\nX-Evil: 1")}; }, "Invalid request header"},
        {"LF in a header value", [](auto& r) { r.headers->edit() = {header("X-A", "1\nX-Evil: 1")}; }, "Invalid request header"},
        {"space in a header name", [](auto& r) { r.headers->edit() = {header("X Evil", "1")}; }, "Invalid request header"},
        {"colon in a header name", [](auto& r) { r.headers->edit() = {header("X-Evil:", "1")}; }, "Invalid request header"},
        {"NUL in the content type", [](auto& r) { r.contentType = std::string("text/plain\0x", 12); }, "Invalid request header"},
        {"LF in the user agent", [](auto& r) { r.userAgent = "me\nX-Evil: 1"; }, "Invalid request header"},
        {"CR LF in the method", [](auto& r) { r.method = "GET / HTTP/1.1\r\nX-Evil: 1\r\n"; }, "Invalid request method"},
        {"space in the method", [](auto& r) { r.method = "GET /x"; }, "Invalid request method"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        auto request = runtime::make<_HTTPRequest_String>();
        c.spoil(*request);
        auto future = request->load(server.url("/"));
        EXPECT_TRUE(future->isError);
        EXPECT_EQ(future->error.toString(), c.error);
    }
    EXPECT_TRUE(server.requests().empty());

    const std::string unsupported = wren::net::curl::CURL::strerror(1);
    for (const char* path : {"/to-file", "/to-ftp"}) {
        SCOPED_TRACE(path);
        auto request = runtime::make<_HTTPRequest_String>();
        auto future = request->load(server.url(path));
        ASSERT_TRUE(settle(future));
        EXPECT_EQ(future->error.toString(), unsupported);
    }
}

TEST_F(HttpTest, ASelfSignedCertificateIsRefused) {
    testsupport::SelfSignedTlsServer server;
    auto request = runtime::make<_HTTPRequest_String>();
    auto future = request->load(server.url("/"));
    ASSERT_TRUE(settle(future));
    ASSERT_TRUE(future->isError);
    EXPECT_EQ(future->error.toString(), wren::net::curl::CURL::strerror(60));  // peer certificate not OK
}

TEST_F(HttpTest, ANullAddressFailsWithAnErrorRecord) {
    auto request = runtime::make<_HTTPRequest_String>();
    auto data = request->__backend->loadData(std::nullopt);
    ASSERT_TRUE(data->isError);
    const auto record = data->error.as<wren::net::_HTTPRequestErrorResponse>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->error.toString(), "The URI must not be null");
    EXPECT_TRUE(record->responseData.isNull());
    EXPECT_EQ(request->__backend->promise, nullptr) << "no promise is made";

    auto text = request->__backend->loadText(std::nullopt);
    ASSERT_TRUE(text->isError);
    EXPECT_TRUE(text->error.as<wren::net::_HTTPRequestErrorResponse>());

    auto typed = request->load(std::nullopt);
    ASSERT_TRUE(typed->isError);
    EXPECT_EQ(typed->error.toString(), "The URI must not be null");
}

TEST_F(HttpTest, OneRequestServesLoadsAfterAndBesideEachOther) {
    LoopbackServer server([](const std::string& request) { return LoopbackServer::ok(request.substr(4, request.find(' ', 4) - 4)); });
    auto request = runtime::make<_HTTPRequest_String>();
    auto first = request->load(server.url("/first"));
    ASSERT_TRUE(settle(first));
    auto second = request->load(server.url("/second"));
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(first->value.toString(), "/first");
    EXPECT_EQ(second->value.toString(), "/second") << "a second load gets a handle of its own";

    auto a = request->load(server.url("/a"));
    auto b = request->load(server.url("/b"));
    ASSERT_TRUE(pumpUntil([&] { return (a->isComplete || a->isError) && (b->isComplete || b->isError); }));
    EXPECT_EQ(a->value.toString(), "/a");
    EXPECT_EQ(b->value.toString(), "/b");
}

TEST_F(HttpTest, ALoadQueuedWhileTheLoopLeavesIsNotLost) {
    LoopbackServer server([](const std::string&) { return LoopbackServer::ok("caught"); });
    auto warmUp = runtime::make<_HTTPRequest_String>()->load(server.url("/warm-up"));
    ASSERT_TRUE(settle(warmUp));
    ASSERT_TRUE(pumpUntil([] { return !Backend::multiThreadPoolRunning; }));

    // As if the loop were still running: the load only queues its handle.
    Backend::multiThreadPoolRunning = true;
    auto late = runtime::make<_HTTPRequest_String>()->load(server.url("/late"));
    // The loop reports that it has left; it must find the handle and run again.
    Backend::multiThreadPool_onComplete(Value());
    EXPECT_TRUE(Backend::multiThreadPoolRunning);
    ASSERT_TRUE(settle(late));
    EXPECT_EQ(late->value.toString(), "caught");
}

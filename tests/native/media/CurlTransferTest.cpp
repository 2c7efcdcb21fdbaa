#include "LoopbackServer.h"
#include "MediaTestSupport.h"
#include "native/curl/CurlHandles.h"

using namespace media_test;
using runtime::Value;

namespace {

using testsupport::LoopbackServer;

std::string okResponse(const std::string& body) { return LoopbackServer::ok(body, "X-Quobbler: yes\r\n"); }

constexpr int32_t kUrl = 10002, kPost = 47, kReadData = 10009, kPostFieldSize = 60, kFollow = 52, kHeaderList = 10023,
                  kWrite = 20011, kHeader = 20079, kProgress = 20056, kCustomRequest = 10036, kUserAgent = 10018,
                  kVerifyPeer = 64, kVerifyHost = 81, kCookieFile = 10031, kResponseCode = 2097154;

struct Transfer {
    Value easy = entry<"o">("wren_curl_easy_init")();
    Value wrapper = Value::object();  // stands for the program's own wrapper object
    std::string body;
    std::vector<std::string> headers;
    double downloaded = 0;

    int32_t set(int32_t option, Value parameter, Value data = Value()) {
        return entry<"oiooi">("wren_curl_easy_setopt")(easy, option, parameter, data);
    }
    void collect() {
        set(kWrite, Value(runtime::DynamicFunction([this](std::span<const Value> args) {
                const auto& chunk = args[0].as<TestBytes>()->data;
                const auto count = static_cast<size_t>(args[1].toInt32());
                body.append(reinterpret_cast<const char*>(chunk.data()), std::min(count, chunk.size()));
                return Value(static_cast<int32_t>(count));
            })),
            Value(bytes()));
        set(kHeader, Value(runtime::DynamicFunction([this](std::span<const Value> args) {
                headers.push_back(args[0].asString());
                return Value();
            })));
        set(kProgress, Value(runtime::DynamicFunction([this](std::span<const Value> args) {
                downloaded = std::max(downloaded, args[1].toFloat());
                return Value();
            })));
    }
};

// Drives the multi handle as the network worker does until a completion report arrives.
Value runToCompletion(const Value& multi) {
    for (int pass = 0; pass < 1000; ++pass) {
        entry<"oii">("wren_curl_multi_wait")(multi, 100);
        entry<"oi">("wren_curl_multi_perform")(multi);
        Value message = entry<"oo">("wren_curl_multi_info_read")(multi);
        if (!message.isNull()) return message;
    }
    return nullptr;
}

}  // namespace

TEST(CurlTransfer, MultiTransferDeliversBodyHeadersAndStatus) {
    ASSERT_EQ(entry<"ii">("wren_curl_global_init")(3), 0);
    LoopbackServer server([](const std::string& request) {
        const size_t split = request.find("\r\n\r\n");
        return okResponse("echo:" + (split == std::string::npos ? std::string() : request.substr(split + 4)));
    });
    Value multi = entry<"o">("wren_curl_multi_init")();
    Transfer t;
    EXPECT_EQ(t.set(kUrl, Value(server.url("/hello"))), 0);
    EXPECT_EQ(t.set(kPost, Value(true)), 0);
    EXPECT_EQ(t.set(kReadData, Value(), Value(bytes({'a', '=', '1'}))), 0);
    EXPECT_EQ(t.set(kPostFieldSize, Value(3)), 0);
    EXPECT_EQ(t.set(kHeaderList, Value::array({Value("Expect: "), Value("X-Asked: please")})), 0);
    EXPECT_EQ(t.set(kUserAgent, Value("libcurl-agent/1.0")), 0);
    t.collect();

    ASSERT_EQ(entry<"oooi">("wren_curl_multi_add_handle")(multi, t.wrapper, t.easy), 0);
    Value message = runToCompletion(multi);
    ASSERT_FALSE(message.isNull());
    EXPECT_TRUE(message.field("curl") == t.wrapper);
    EXPECT_EQ(message.field("result").toInt32(), 0);
    EXPECT_EQ(entry<"oi">("wren_curl_multi_get_running_handles")(multi), 0);
    EXPECT_EQ(entry<"oio">("wren_curl_easy_getinfo")(t.easy, kResponseCode).toInt32(), 200);
    EXPECT_EQ(t.body, "echo:a=1");
    EXPECT_NE(std::find(t.headers.begin(), t.headers.end(), "X-Quobbler: yes\r\n"), t.headers.end());
    EXPECT_EQ(t.headers.front(), "HTTP/1.1 200 OK\r\n");
    EXPECT_EQ(t.downloaded, 8.0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("POST /hello HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(server.requests()[0].find("X-Asked: please\r\n"), std::string::npos);

    EXPECT_EQ(entry<"ooi">("wren_curl_multi_remove_handle")(multi, t.easy), 0);
    entry<"ov">("wren_curl_easy_cleanup")(t.easy);
    EXPECT_TRUE(entry<"oo">("wren_curl_multi_info_read")(multi).isNull());
}

TEST(CurlTransfer, RedirectsLeaveOnlyForHttp) {
    LoopbackServer server([](const std::string& request) -> std::string {
        if (request.rfind("GET /file", 0) == 0) return "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (request.rfind("GET /ftp", 0) == 0) return "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (request.rfind("GET /loop", 0) == 0) return "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return okResponse("landed");
    });
    struct RedirectCase {
        const char* path;
        int32_t result;
    };
    // 1 unsupported protocol, 47 too many redirects.
    for (const RedirectCase c : {RedirectCase{"/file", 1}, RedirectCase{"/ftp", 1}, RedirectCase{"/loop", 47}}) {
        SCOPED_TRACE(c.path);
        Value multi = entry<"o">("wren_curl_multi_init")();
        Transfer t;
        t.set(kUrl, Value(server.url(c.path)));
        t.set(kFollow, Value(true));
        t.collect();
        entry<"oooi">("wren_curl_multi_add_handle")(multi, t.wrapper, t.easy);
        Value message = runToCompletion(multi);
        ASSERT_FALSE(message.isNull());
        EXPECT_EQ(message.field("result").toInt32(), c.result);
        EXPECT_EQ(t.body, "");
        entry<"ov">("wren_curl_easy_cleanup")(t.easy);  // also leaves the multi handle
    }
}

TEST(CurlTransfer, UnsafeOptionsAreRefusedAndChangeNothing) {
    LoopbackServer server([](const std::string&) { return okResponse("fine"); });
    struct Refusal {
        const char* what;
        int32_t option;
        Value parameter;
    };
    const Refusal cases[] = {
        {"file URL", kUrl, Value("file:///etc/hostname")},
        {"ftp URL", kUrl, Value("ftp://127.0.0.1/")},
        {"URL without a scheme", kUrl, Value("127.0.0.1/")},
        {"URL with a line break", kUrl, Value(server.url("/a\r\nX-Evil: 1"))},
        {"header with CR LF", kHeaderList, Value::array({Value("X-A: b\r\nX-Evil: 1")})},
        {"header with LF", kHeaderList, Value::array({Value("X-A: b\nX-Evil: 1")})},
        {"header with NUL", kHeaderList, Value::array({Value(std::string("X-A: b\0c", 8))})},
        {"method with CR LF", kCustomRequest, Value("GET / HTTP/1.1\r\nX-Evil: 1\r\n")},
        {"user agent with LF", kUserAgent, Value("agent\nX-Evil: 1")},
        {"peer verification off", kVerifyPeer, Value(false)},
        {"host verification off", kVerifyHost, Value(0)},
        {"cookie file on disk", kCookieFile, Value("/etc/hostname")},
        {"protocol list", 10318, Value("all")},
        {"unused option", 10004, Value("http://127.0.0.1:1")},  // a proxy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Transfer t;
        t.set(kUrl, Value(server.url("/safe")));
        EXPECT_NE(t.set(c.option, c.parameter), 0);
        // The transfer still goes to the URL it had, with only what was accepted.
        t.collect();
        Value multi = entry<"o">("wren_curl_multi_init")();
        entry<"oooi">("wren_curl_multi_add_handle")(multi, t.wrapper, t.easy);
        Value message = runToCompletion(multi);
        ASSERT_FALSE(message.isNull());
        EXPECT_EQ(message.field("result").toInt32(), 0);
        EXPECT_EQ(t.body, "fine");
        EXPECT_EQ(server.requests().back().find("X-Evil"), std::string::npos);
        entry<"ov">("wren_curl_easy_cleanup")(t.easy);
    }
    EXPECT_EQ(entry<"io">("wren_curl_easy_strerror")(1).asString(), "Unsupported protocol");
}

TEST(CurlTransfer, ExceptionInACallbackStopsTheTransferAndReachesPerform) {
    LoopbackServer server([](const std::string&) { return okResponse("body"); });
    Value multi = entry<"o">("wren_curl_multi_init")();
    Transfer t;
    t.set(kUrl, Value(server.url("/")));
    t.set(kWrite, Value(runtime::DynamicFunction([](std::span<const Value>) -> Value { throw runtime::Exception("boom"); })),
          Value(bytes()));
    entry<"oooi">("wren_curl_multi_add_handle")(multi, t.wrapper, t.easy);
    bool thrown = false;
    for (int pass = 0; pass < 1000 && !thrown; ++pass) {
        entry<"oii">("wren_curl_multi_wait")(multi, 100);
        try {
            entry<"oi">("wren_curl_multi_perform")(multi);
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.message(), "boom");
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
    Value message = runToCompletion(multi);
    ASSERT_FALSE(message.isNull());
    EXPECT_EQ(message.field("result").toInt32(), 23);  // write error
    entry<"ov">("wren_curl_easy_cleanup")(t.easy);
}

TEST(CurlTransfer, PostBodyIsSentAgainAfterATemporaryRedirect) {
    LoopbackServer server([](const std::string& request) -> std::string {
        if (request.rfind("POST /moved", 0) == 0)
            return "HTTP/1.1 307 Temporary Redirect\r\nLocation: /landing\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        const size_t split = request.find("\r\n\r\n");
        return okResponse("got:" + (split == std::string::npos ? std::string() : request.substr(split + 4)));
    });
    Value multi = entry<"o">("wren_curl_multi_init")();
    Transfer t;
    t.set(kUrl, Value(server.url("/moved")));
    t.set(kPost, Value(true));
    t.set(kReadData, Value(), Value(bytes({'x', '=', '9'})));
    t.set(kPostFieldSize, Value(3));
    t.set(kFollow, Value(true));
    t.collect();
    t.set(kHeader, Value());  // headers must then go nowhere, not into the body
    entry<"oooi">("wren_curl_multi_add_handle")(multi, t.wrapper, t.easy);
    Value message = runToCompletion(multi);
    ASSERT_FALSE(message.isNull());
    EXPECT_EQ(message.field("result").toInt32(), 0);
    EXPECT_EQ(t.body, "got:x=9");
    EXPECT_TRUE(t.headers.empty());
    entry<"ov">("wren_curl_easy_cleanup")(t.easy);
}

TEST(CurlTransfer, BodiesPastTheCapEndTheTransfer) {
    struct Cap {
        curl_off_t saved = native::curl::CurlEasy::maxBodyBytes;
        Cap() { native::curl::CurlEasy::maxBodyBytes = 1000; }
        ~Cap() { native::curl::CurlEasy::maxBodyBytes = saved; }
    } cap;
    LoopbackServer server([](const std::string& request) -> std::string {
        if (request.rfind("GET /announced", 0) == 0) return okResponse(std::string(1001, 'a'));
        if (request.rfind("GET /unannounced", 0) == 0)
            return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'b');
        return okResponse(std::string(1000, 'c'));
    });
    struct CapCase {
        const char* path;
        int32_t result;  // 63: maximum file size exceeded
        size_t received;
    };
    for (const CapCase c : {CapCase{"/announced", 63, 0}, CapCase{"/unannounced", 63, 0}, CapCase{"/at-the-cap", 0, 1000}}) {
        SCOPED_TRACE(c.path);
        Value multi = entry<"o">("wren_curl_multi_init")();
        Transfer t;
        t.set(kUrl, Value(server.url(c.path)));
        t.collect();
        entry<"oooi">("wren_curl_multi_add_handle")(multi, t.wrapper, t.easy);
        Value message = runToCompletion(multi);
        ASSERT_FALSE(message.isNull());
        EXPECT_EQ(message.field("result").toInt32(), c.result);
        if (c.result == 0) {
            EXPECT_EQ(t.body.size(), c.received);
        }
        EXPECT_LE(t.body.size(), 1000u);
        entry<"ov">("wren_curl_easy_cleanup")(t.easy);
    }
}

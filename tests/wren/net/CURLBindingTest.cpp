// The curl wrappers against stand-in entries: what they pass to the native side and how they
// read its answers.
#include <gtest/gtest.h>

#include <span>

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/net/curl/CURL.h"
#include "wren/net/curl/CURLMulti.h"
#include "wren/utils/Bytes.h"

using runtime::Ref;
using runtime::Value;
using wren::net::curl::CURL;
using wren::net::curl::CURLMulti;
using wren::utils::Bytes;
using N = wren::_internal::backend::native::NativeCFFI;

namespace curl_binding_test {

struct Call {
    int32_t option = 0;
    Value value;
    Value data;
};
std::vector<Call> calls;
Value nextReport;
int runningReads = 0;

int32_t fakeSetopt(const Value&, int32_t option, const Value& value, const Value& data) {
    calls.push_back({option, value, data});
    return 0;
}
Value fakeInfoRead(const Value&) { return nextReport; }
int32_t fakeRunning(const Value&) { return ++runningReads; }

class CurlBinding : public ::testing::Test {
protected:
    void SetUp() override {
        N::__init();
        saved_ = {N::wren_curl_easy_setopt, N::wren_curl_multi_info_read, N::wren_curl_multi_get_running_handles};
        N::wren_curl_easy_setopt = &fakeSetopt;
        N::wren_curl_multi_info_read = &fakeInfoRead;
        N::wren_curl_multi_get_running_handles = &fakeRunning;
        calls.clear();
        runningReads = 0;
    }
    void TearDown() override {
        N::wren_curl_easy_setopt = std::get<0>(saved_);
        N::wren_curl_multi_info_read = std::get<1>(saved_);
        N::wren_curl_multi_get_running_handles = std::get<2>(saved_);
        calls.clear();
        nextReport = nullptr;
    }

private:
    std::tuple<decltype(N::wren_curl_easy_setopt), decltype(N::wren_curl_multi_info_read),
               decltype(N::wren_curl_multi_get_running_handles)>
        saved_;
};

}  // namespace curl_binding_test

using namespace curl_binding_test;

TEST_F(CurlBinding, OptionsPassValuesAndWrapCallbacks) {
    auto curl = runtime::make<CURL>(Value("stand-in handle"));
    const auto body = Bytes::ofString("body");
    curl->setOption(10009, Value(body));
    curl->setOption(10009, Value("not bytes"));
    curl->setOption(10002, Value("http://127.0.0.1/"));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].data.asObject(), body);
    EXPECT_EQ(calls[1].value.toString(), "not bytes");
    EXPECT_TRUE(calls[1].data.isNull());
    EXPECT_TRUE(calls[2].data.isNull());

    // The write adapter: the callback sees exactly the chunk, the chunk gets its length back.
    std::vector<int32_t> seenLengths;
    Value seenCurl;
    const Value write(runtime::DynamicFunction([&](std::span<const Value> a) {
        seenCurl = a[0];
        seenLengths.push_back(a[1].as<Bytes>()->length);
        return Value(7);
    }));
    curl->setOption(20011, write);
    curl->setOption(20011, write);
    const auto& first = calls[3];
    EXPECT_NE(calls[3].data.asObject(), calls[4].data.asObject()) << "a new carrier every time";
    EXPECT_EQ(first.data.as<Bytes>()->length, 0);
    const auto chunk = Bytes::ofString("0123456789");
    const Value args[] = {Value(chunk), Value(3)};
    EXPECT_EQ(first.value.call(args).toInt32(), 7);
    EXPECT_EQ(seenLengths, std::vector<int32_t>{3});
    EXPECT_EQ(chunk->length, 10);
    EXPECT_EQ(seenCurl.asObject(), curl);

    // Progress gets the four counts as numbers; transfer information answers the callback's number.
    std::vector<double> counts;
    curl->setOption(20056, Value(runtime::DynamicFunction([&](std::span<const Value> a) {
                        for (size_t i = 1; i < a.size(); ++i) counts.push_back(a[i].toFloat());
                        return Value(99);
                    })));
    const Value four[] = {Value(4.5), Value(1.0), Value(2.0), Value(0.0)};
    EXPECT_TRUE(calls.back().value.call(four).isNull()) << "the progress callback's result is not handed back";
    EXPECT_EQ(counts, (std::vector<double>{4.5, 1, 2, 0}));
    curl->setOption(20219, Value(runtime::DynamicFunction([](std::span<const Value>) { return Value(); })));
    EXPECT_EQ(calls.back().value.call(four).toInt32(), 0) << "nothing returned counts as 0";
    curl->setOption(20079, Value());
    EXPECT_TRUE(calls.back().value.isNull()) << "a null callback removes the installed one";
}

TEST_F(CurlBinding, FinishedReportsAreReadByName) {
    auto multi = runtime::make<CURLMulti>(Value("stand-in multi"));
    auto curl = runtime::make<CURL>(Value("stand-in handle"));
    const auto report = [](Value curlField, Value result) {
        Value r = Value::object();
        r.setField("curl", std::move(curlField));
        if (!result.isNull()) r.setField("result", std::move(result));
        return r;
    };
    struct ReportCase {
        const char* name;
        Value record;
        bool namesCurl;
        int32_t result;
    };
    const ReportCase cases[] = {
        {"a wrapper and a code", report(Value(curl), Value(7)), true, 7},
        {"a fractional code", report(Value(curl), Value(2.9)), true, 2},
        {"a true code", report(Value("not a wrapper"), Value(true)), false, 1},
        {"a text code", report(Value(curl), Value("x")), true, 0},
        {"no code", report(Value(), Value()), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextReport = c.record;
        const auto message = multi->infoRead();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->curl == curl, c.namesCurl);
        EXPECT_EQ(message->result, c.result);
    }
    nextReport = nullptr;
    EXPECT_EQ(multi->infoRead(), nullptr);

    EXPECT_EQ(multi->get_runningHandles(), 1);
    EXPECT_EQ(Value(multi).getProperty("runningHandles").toInt32(), 2) << "every read asks again";
}

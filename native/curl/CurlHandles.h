// The transfer objects handed out as "o" handles by the cURL entries. An easy handle always runs
// with TLS peer and host verification on, only the http and https protocols (redirects too), a
// redirect limit, a connect time-out and a cap on the body it receives; the option entry refuses
// anything that would change that, and any option the program does not use. Program callbacks run inside multi perform; an exception thrown by one
// stops that transfer and is thrown again from perform.
#pragma once

#include <curl/curl.h>

#include <exception>
#include <string>
#include <vector>

#include "native/curl/CurlLibrary.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace native::curl {

class CurlMulti;

class CurlEasy : public runtime::Object {
public:
    CurlEasy();
    ~CurlEasy() override;
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    // Back to libcurl's defaults plus this layer's safe ones.
    void reset();
    void cleanup();
    [[nodiscard]] CURLcode setOption(int32_t option, const runtime::Value& parameter, const runtime::Value& data);
    [[nodiscard]] runtime::Value getInfo(int32_t info);

    CURL* handle = nullptr;  // null after cleanup
    CurlMulti* multi = nullptr;  // the multi handle running this transfer, if any
    std::exception_ptr pending;
    // Set when the body went past the cap; the transfer then ends as "Maximum file size exceeded".
    bool bodyTooLarge = false;

    // Limits every transfer gets; tests lower them.
    static inline curl_off_t maxBodyBytes = curl_off_t{256} << 20;
    static inline long connectTimeoutMs = 30000;

private:
    void applyDefaults();
    void updateProgress();

    std::string body_;
    size_t bodyRead_ = 0;
    curl_off_t bodyReceived_ = 0;
    curl_slist* headers_ = nullptr;
    runtime::Value writer_;
    runtime::Value writeCarrier_;
    runtime::Value headerReader_;
    runtime::Value progress_;
    runtime::Value transferInfo_;

    static size_t onRead(char* out, size_t size, size_t count, void* self);
    static int onSeek(void* self, curl_off_t offset, int origin);
    static size_t onWrite(char* in, size_t size, size_t count, void* self);
    static size_t onHeader(char* in, size_t size, size_t count, void* self);
    static int onTransferInfo(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
};

class CurlMulti : public runtime::Object {
public:
    CurlMulti();
    ~CurlMulti() override;
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // `wrapper` is what a completion report names for this transfer.
    CURLMcode add(const runtime::Value& wrapper, CurlEasy* easy);
    CURLMcode remove(CurlEasy* easy);
    CURLMcode perform();
    CURLMcode wait(int32_t timeoutMs);
    [[nodiscard]] int32_t running() const noexcept { return running_; }
    // Null when no transfer has finished since the last call.
    [[nodiscard]] runtime::Value nextMessage();

    CURLM* handle = nullptr;

private:
    struct Entry {
        runtime::Ref<CurlEasy> easy;
        runtime::Value wrapper;
    };
    std::vector<Entry> entries_;
    int running_ = 0;
};

}  // namespace native::curl

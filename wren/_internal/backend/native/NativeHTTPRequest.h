// The backend of every HTTP request: reads a local file on one private worker, or transfers an
// http(s) address on a second worker that drives the one shared multi handle, and settles a
// promise of bytes on the main thread. Each request front creates one and calls `init` with
// itself; the typed requests start loads with `loadData` or `loadText`.
//
// Threads: everything here runs on the main thread except the two pools' work functions and the
// transfer callbacks, which run on the network worker inside `perform`. The workers never touch
// a request, a front or a promise: a transfer's callbacks write only its HTTPTransferSink (body,
// header lines, atomic progress counters), the body and header lines travel back in the finish
// record, and new transfers reach the worker only through the locked queue of prepared handles.
// A local load may carry a front's decode step: the file worker runs it on the bytes it read and
// the result travels back beside them, to be handed to the front as the promise completes.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/app/Future.h"
#include "wren/app/Promise.h"
#include "wren/net/_HTTPRequest/AbstractHTTPRequest.h"
#include "wren/net/curl/CURL.h"
#include "wren/net/curl/CURLMulti.h"
#include "wren/system/ThreadPool.h"
#include "wren/system/Timer.h"
#include "wren/utils/Bytes.h"


namespace wren::_internal::backend::native {

// What one network transfer hands in while it runs. The options are fixed before the handle is
// queued; `buffer` and `responseHeaders` belong to the network worker until the finish record
// carries them over; the two write counters are the only values both threads touch at once.
struct HTTPTransferSink {
    bool collectHeaders = false;
    bool manageCookies = false;

    std::vector<uint8_t> buffer;
    std::vector<std::pair<std::string, std::string>> responseHeaders;

    std::atomic<int32_t> writeBytesLoaded{0};
    std::atomic<int32_t> writeBytesTotal{0};

    // The counts last reported to the promise; main thread only.
    int32_t bytesLoaded = 0;
    int32_t bytesTotal = 0;

    int32_t write(const utils::Bytes* data);
    void header(const std::string& line);
    void progress(double downloadTotal, double downloaded, double uploadTotal, double uploaded);
};

class NativeHTTPRequest : public runtime::Object {
    RUNTIME_CLASS(NativeHTTPRequest);

public:
    NativeHTTPRequest() = default;

    void init(net::_HTTPRequest::AbstractHTTPRequest* parent);

    // A future of the bytes at `uri`: a local file, or an http(s) address (the scheme decides, in
    // any case of letters). `binary` false runs the transfer in text mode. Never throws: every
    // failure, a null address included, arrives as a _HTTPRequestErrorResponse. A local file's
    // bytes also go through `decode` on the file worker when it is given; see `decoded`.
    runtime::Ref<app::Future> loadData(const std::optional<std::string>& uri, bool binary = true,
                                       net::_HTTPRequest::FileDecode decode = nullptr);
    // The same load as UTF-8 text; null text for null bytes.
    runtime::Ref<app::Future> loadText(const std::optional<std::string>& uri);

    // Prepares a fresh easy handle from the front's settings (main thread).
    void initRequest(std::string uri, bool binary = true);
    // `bytes` := the body the finished transfer handed over (empty when none); the body is spent.
    runtime::Ref<utils::Bytes> buildBuffer();

    // The transfer callbacks, as installed on the easy handle; they work on the current transfer.
    int32_t curl_onWrite(const runtime::Ref<net::curl::CURL>& curl, const runtime::Ref<utils::Bytes>& data);
    void curl_onHeader(const runtime::Ref<net::curl::CURL>& curl, const std::string& line);
    int32_t curl_onProgress(const runtime::Ref<net::curl::CURL>& curl, double downloadTotal, double downloaded,
                            double uploadTotal, double uploaded);

    [[nodiscard]] int32_t get_bytesLoaded() const { return transfer_ ? transfer_->bytesLoaded : 0; }
    [[nodiscard]] int32_t get_bytesTotal() const { return transfer_ ? transfer_->bytesTotal : 0; }
    [[nodiscard]] int32_t get_writeBytesLoaded() const { return transfer_ ? transfer_->writeBytesLoaded.load() : 0; }
    [[nodiscard]] int32_t get_writeBytesTotal() const { return transfer_ ? transfer_->writeBytesTotal.load() : 0; }

    // The body as this thread holds it: handed over by the finished transfer, or gathered by a
    // transfer that was prepared and never queued; empty while the worker is filling it.
    [[nodiscard]] runtime::Ref<utils::Bytes> get_buffer() const;
    // What `buildBuffer` hands out next.
    void set_buffer(runtime::Ref<utils::Bytes> body) { received_ = std::move(body); }
    // The counts of the latest transfer, written by name; a request with none gets one to hold them.
    void set_bytesLoaded(int32_t value) { sink_().bytesLoaded = value; }
    void set_bytesTotal(int32_t value) { sink_().bytesTotal = value; }
    void set_writeBytesLoaded(int32_t value) { sink_().writeBytesLoaded.store(value); }
    void set_writeBytesTotal(int32_t value) { sink_().writeBytesTotal.store(value); }

    static void localThreadPool_doWork(const runtime::Value& state, system::WorkOutput* output);
    // The same read followed by `decode` on the bytes read.
    static void localThreadPool_doWorkDecoded(const runtime::Value& state, system::WorkOutput* output,
                                              net::_HTTPRequest::FileDecode decode);
    static void localThreadPool_onProgress(const runtime::Value& state);
    static void localThreadPool_onComplete(const runtime::Value& state);
    static void localThreadPool_onError(const runtime::Value& state);
    static void multiThreadPool_doWork(const runtime::Value& multi, system::WorkOutput* output);
    static void multiThreadPool_onProgress(const runtime::Value& state);
    static void multiThreadPool_onComplete(const runtime::Value& state);
    static void multiProgressTimer_onRun();

    runtime::Ref<utils::Bytes> bytes;
    // What the file worker's decode step made of the bytes being delivered (null when they did
    // not decode, the worker's reason then recorded on this thread); set only while the promise
    // completes, so the front's completion listener finds it and no later load sees it.
    runtime::Nullable<runtime::Value> decoded;
    bool canceled = false;
    runtime::Ref<net::curl::CURL> curl;
    // The front that owns this backend; reads null once it has gone (a load can outlive it).
    runtime::Weak<net::_HTTPRequest::AbstractHTTPRequest> parent;
    runtime::Ref<app::Promise_io_Bytes> promise;
    runtime::Ref<system::Timer> timeout;

    // A prepared easy handle on its way to the network worker.
    struct PreparedTransfer {
        runtime::Ref<net::curl::CURL> curl;
        std::shared_ptr<HTTPTransferSink> sink;
    };
    // The queue of prepared handles; every operation holds its lock.
    class HandleQueue {
    public:
        void add(PreparedTransfer transfer);
        void push(PreparedTransfer transfer);
        [[nodiscard]] std::optional<PreparedTransfer> pop();

    private:
        std::mutex mutex_;
        std::deque<PreparedTransfer> items_;
    };
    // A network load in flight; main thread only. It holds the wrapper of its easy handle, whose
    // count the worker changes while the transfer runs, so the record is shared, never copied.
    struct NetworkLoad {
        runtime::Ref<NativeHTTPRequest> request;
        // Kept for the transfer: the front's listeners on the promise see it only weakly.
        runtime::Ref<net::_HTTPRequest::AbstractHTTPRequest> front;
        runtime::Ref<net::curl::CURL> curl;
        runtime::Ref<app::Promise_io_Bytes> promise;
        std::shared_ptr<HTTPTransferSink> sink;
        runtime::Ref<net::curl::CURL> releasedByRequest;  // the request's own reference, once it moved on
    };

    // The cookie lines of the last finished transfer that managed cookies.
    static runtime::Nullable<std::vector<std::string>> cookieList;
    static runtime::Ref<net::curl::CURLMulti> multi;
    static std::vector<std::shared_ptr<NetworkLoad>> activeInstances;
    static std::unordered_map<const net::curl::CURL*, std::shared_ptr<NetworkLoad>> multiInstances;
    static std::unique_ptr<HandleQueue> multiAddHandle;
    static runtime::Ref<system::ThreadPool> multiThreadPool;
    static bool multiThreadPoolRunning;
    static runtime::Ref<system::Timer> multiProgressTimer;
    static runtime::Ref<system::ThreadPool> localThreadPool;

private:
    // Throws while the handle in `curl` belongs to the network worker.
    void refuseWhileQueued_() const;
    HTTPTransferSink& sink_() {
        if (!transfer_) transfer_ = std::make_shared<HTTPTransferSink>();
        return *transfer_;
    }
    // Why the front's method or headers cannot go on the wire, or nothing when they can.
    [[nodiscard]] std::optional<std::string> refusal_() const;
    void endLoad_(const runtime::Ref<app::Promise_io_Bytes>& settled);
    void startNetworkLoad_(const std::string& uri, bool binary);

    std::shared_ptr<HTTPTransferSink> transfer_;  // the latest network load's
    runtime::Ref<utils::Bytes> received_;         // the body the finish record handed over
    bool curlQueued_ = false;                     // `curl` belongs to the worker or is released
};

}  // namespace wren::_internal::backend::native

// The producer side of a future: whoever starts an asynchronous operation makes a promise, hands
// out its `future`, and later completes it, fails it or reports progress through the promise.
// One definition serves every value type; each class below differs only in what `complete` takes.
// The `*Listener` forms are the promise's operations bound to it, as futures and pools take them.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/utils/Bytes.h"

namespace wren::app {

namespace promise_detail {
// Settling rules shared by every promise class.
void complete(Future& future, const runtime::Value& data);
void fail(Future& future, const runtime::Value& error);
void progress(Future& future, int32_t progress, int32_t total);
}  // namespace promise_detail

template <class Self>
class BasicPromise : public runtime::Object {
public:
    BasicPromise() : future(runtime::make<Future>()) {}

    runtime::Ref<Self> error(const runtime::Value& error) {
        promise_detail::fail(*future, error);
        return runtime::Ref<Self>(static_cast<Self*>(this));
    }
    runtime::Ref<Self> progress(int32_t progress, int32_t total) {
        promise_detail::progress(*future, progress, total);
        return runtime::Ref<Self>(static_cast<Self*>(this));
    }

    [[nodiscard]] Future::Listener completeListener() {
        return Future::Listener::bind(runtime::Ref<Self>(static_cast<Self*>(this)), &BasicPromise::completeValue_);
    }
    [[nodiscard]] Future::Listener errorListener() {
        return Future::Listener::bind(runtime::Ref<Self>(static_cast<Self*>(this)), &BasicPromise::errorValue_);
    }
    [[nodiscard]] Future::ProgressListener progressListener() {
        return Future::ProgressListener::bind(runtime::Ref<Self>(static_cast<Self*>(this)), &BasicPromise::progressValue_);
    }

    runtime::Ref<Future> future;

protected:
    runtime::Ref<Self> __complete(const runtime::Value& data) {
        promise_detail::complete(*future, data);
        return runtime::Ref<Self>(static_cast<Self*>(this));
    }

private:
    // Values arrive here already of the promise's type (a listener sees what the future holds).
    void completeValue_(const runtime::Value& data) { promise_detail::complete(*future, data); }
    void errorValue_(const runtime::Value& error) { promise_detail::fail(*future, error); }
    void progressValue_(int32_t done, int32_t total) { promise_detail::progress(*future, done, total); }
};

class Promise final : public BasicPromise<Promise> {
    RUNTIME_CLASS(Promise);

public:
    runtime::Ref<Promise> complete(const runtime::Value& data) { return __complete(data); }
};

class Promise_String final : public BasicPromise<Promise_String> {
    RUNTIME_CLASS(Promise_String);

public:
    runtime::Ref<Promise_String> complete(const std::string& data) { return __complete(runtime::Value(data)); }
};

class Promise_io_Bytes final : public BasicPromise<Promise_io_Bytes> {
    RUNTIME_CLASS(Promise_io_Bytes);

public:
    runtime::Ref<Promise_io_Bytes> complete(const runtime::Ref<utils::Bytes>& data) { return __complete(runtime::Value(data)); }
};

// Completes with a `wren.utils.AssetLibrary`; by name, a value of another class completes it with
// null.
class Promise_wren_utils_AssetLibrary final : public BasicPromise<Promise_wren_utils_AssetLibrary> {
    RUNTIME_CLASS(Promise_wren_utils_AssetLibrary);

public:
    runtime::Ref<Promise_wren_utils_AssetLibrary> complete(const runtime::Ref<runtime::Object>& library) {
        return __complete(runtime::Value(library));
    }
    // Settles this promise as `other` settles (at once when it already has).
    runtime::Ref<Promise_wren_utils_AssetLibrary> completeWith(const runtime::Ref<Future>& other);
};

}  // namespace wren::app

#include "wren/net/curl/CURL.h"

#include <span>

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Bytes.h"
#include "runtime/ClassInfo.h"

namespace wren::net::curl {

using runtime::Value;
using N = wren::_internal::backend::native::NativeCFFI;

namespace {
namespace curl_wrapper_detail {

constexpr int32_t kReadData = 10009;
constexpr int32_t kWriteFunction = 20011;
constexpr int32_t kProgressFunction = 20056;
constexpr int32_t kHeaderFunction = 20079;
constexpr int32_t kTransferInfoFunction = 20219;

// The adapters hold the wrapper by address: the native handle that calls them is owned by the
// wrapper, or by a multi handle that keeps the wrapper too, so the wrapper outlives every call.
Value writeAdapter(CURL* curl, Value callback) {
    return Value(runtime::DynamicFunction([curl, callback](std::span<const Value> a) {
        const auto data = a.empty() ? nullptr : a[0].as<utils::Bytes>();
        const int32_t count = a.size() > 1 ? a[1].toInt32() : 0;
        const int32_t saved = data ? data->length : 0;
        if (data) data->length = count;
        struct Restore {
            utils::Bytes* data;
            int32_t length;
            ~Restore() {
                if (data) data->length = length;
            }
        } restore{data.get(), saved};
        const Value args[] = {Value(curl), a.empty() ? Value() : a[0]};
        return Value(callback.call(args).toInt32());
    }));
}

Value progressAdapter(CURL* curl, Value callback) {
    return Value(runtime::DynamicFunction([curl, callback](std::span<const Value> a) {
        Value args[5] = {Value(curl)};
        for (size_t i = 0; i < 4; ++i) args[i + 1] = Value(i < a.size() ? a[i].toFloat() : 0.0);
        callback.call(args);
        return Value();
    }));
}

Value headerAdapter(CURL* curl, Value callback) {
    return Value(runtime::DynamicFunction([curl, callback](std::span<const Value> a) {
        const Value args[] = {Value(curl), a.empty() ? Value() : a[0]};
        callback.call(args);
        return Value();
    }));
}

Value transferInfoAdapter(CURL* curl, Value callback) {
    return Value(runtime::DynamicFunction([curl, callback](std::span<const Value> a) {
        Value args[5] = {Value(curl)};
        for (size_t i = 0; i < 4; ++i) args[i + 1] = Value(i < a.size() ? a[i].toInt32() : 0);
        return Value(callback.call(args).toInt32());
    }));
}

}  // namespace curl_wrapper_detail
}  // namespace

RUNTIME_REGISTER_CLASS(CURL, "wren.net.curl.CURL", runtime::Object) {
    c.field("handle", &CURL::handle);
    c.method("cleanup", &CURL::cleanup);
    c.method("getInfo", &CURL::getInfo);
    c.method("reset", &CURL::reset);
    c.method("setOption", &CURL::setOption);
    c.staticMethod("globalInit", &CURL::globalInit);
    c.staticMethod("strerror", &CURL::strerror);
    c.constructor([](runtime::Args a) { return runtime::make<CURL>(runtime::arg<Value>(a, 0)); });
}

CURL::CURL(Value handle) : handle(handle.isNull() ? N::wren_curl_easy_init() : std::move(handle)) {}

void CURL::cleanup() { N::wren_curl_easy_cleanup(handle); }

Value CURL::getInfo(int32_t info) { return N::wren_curl_easy_getinfo(handle, info); }

void CURL::reset() { N::wren_curl_easy_reset(handle); }

int32_t CURL::setOption(int32_t option, const Value& parameter) {
    using namespace curl_wrapper_detail;
    // A null callback is passed on as null: it removes the one installed before.
    const auto wrapped = [&](Value (*adapter)(CURL*, Value)) { return parameter.isNull() ? Value() : adapter(this, parameter); };
    switch (option) {
        case kReadData:
            return N::wren_curl_easy_setopt(handle, option, parameter, parameter.as<utils::Bytes>() ? parameter : Value());
        case kWriteFunction:
            return N::wren_curl_easy_setopt(handle, option, wrapped(&writeAdapter), Value(utils::Bytes::alloc(0)));
        case kProgressFunction:
            return N::wren_curl_easy_setopt(handle, option, wrapped(&progressAdapter), Value());
        case kHeaderFunction:
            return N::wren_curl_easy_setopt(handle, option, wrapped(&headerAdapter), Value());
        case kTransferInfoFunction:
            return N::wren_curl_easy_setopt(handle, option, wrapped(&transferInfoAdapter), Value());
        default:
            return N::wren_curl_easy_setopt(handle, option, parameter, Value());
    }
}

int32_t CURL::globalInit(int32_t flags) { return N::wren_curl_global_init(flags); }

std::string CURL::strerror(int32_t code) {
    const Value text = N::wren_curl_easy_strerror(code);
    return text.isString() ? text.asString() : std::string();
}

}  // namespace wren::net::curl

// The cURL block: easy and multi interfaces over CurlEasy and CurlMulti.
#include <string>

#include "native/curl/CurlHandles.h"
#include "native/curl/CurlLibrary.h"
#include "runtime/NativeEntry.h"

namespace native::curl {
namespace {
namespace curl_entries {

using runtime::Value;

CurlEasy* easyOf(const Value& v) {
    auto* e = dynamic_cast<CurlEasy*>(v.asObject().get());
    return e && e->handle ? e : nullptr;
}
CurlMulti* multiOf(const Value& v) { return dynamic_cast<CurlMulti*>(v.asObject().get()); }

int32_t globalInit(int32_t flags) {
    return curlLibrary().loaded() ? curlLibrary().global_init(flags) : CURLE_FAILED_INIT;
}

void easyCleanup(const Value& v) {
    if (auto* e = easyOf(v)) e->cleanup();
}

Value easyGetInfo(const Value& v, int32_t info) {
    auto* e = easyOf(v);
    return e ? e->getInfo(info) : Value();
}

Value easyInit() {
    auto easy = runtime::make<CurlEasy>();
    return easy->handle ? Value(easy) : Value(runtime::native::failed("curl could not make a transfer handle"));
}

void easyReset(const Value& v) {
    if (auto* e = easyOf(v)) e->reset();
}

int32_t easySetOpt(const Value& v, int32_t option, const Value& parameter, const Value& data) {
    auto* e = easyOf(v);
    return e ? e->setOption(option, parameter, data) : CURLE_BAD_FUNCTION_ARGUMENT;
}

Value easyStrError(int32_t code) {
    if (!curlLibrary().loaded()) return Value(std::string("libcurl could not be loaded"));
    return Value(curlLibrary().easy_strerror(static_cast<CURLcode>(code)));
}

Value multiInit() {
    auto multi = runtime::make<CurlMulti>();
    return multi->handle ? Value(multi) : Value(runtime::native::failed("curl could not make a transfer group"));
}

int32_t multiAddHandle(const Value& multi, const Value& wrapper, const Value& easy) {
    auto* m = multiOf(multi);
    if (!m) return CURLM_BAD_HANDLE;
    return m->add(wrapper, easyOf(easy));
}

int32_t multiGetRunningHandles(const Value& multi) {
    auto* m = multiOf(multi);
    return m ? m->running() : 0;
}

Value multiInfoRead(const Value& multi) {
    auto* m = multiOf(multi);
    return m ? m->nextMessage() : Value();
}

int32_t multiPerform(const Value& multi) {
    auto* m = multiOf(multi);
    return m ? m->perform() : CURLM_BAD_HANDLE;
}

int32_t multiRemoveHandle(const Value& multi, const Value& easy) {
    auto* m = multiOf(multi);
    if (!m) return CURLM_BAD_HANDLE;
    return m->remove(easyOf(easy));
}

int32_t multiWait(const Value& multi, int32_t timeoutMs) {
    auto* m = multiOf(multi);
    return m ? m->wait(timeoutMs) : CURLM_BAD_HANDLE;
}

}  // namespace curl_entries
}  // namespace

NATIVE_ENTRY(wren_curl_global_init, curl_entries::globalInit);
NATIVE_ENTRY(wren_curl_easy_cleanup, curl_entries::easyCleanup);
NATIVE_ENTRY(wren_curl_easy_getinfo, curl_entries::easyGetInfo);
NATIVE_ENTRY(wren_curl_easy_init, curl_entries::easyInit);
NATIVE_ENTRY(wren_curl_easy_reset, curl_entries::easyReset);
NATIVE_ENTRY(wren_curl_easy_setopt, curl_entries::easySetOpt);
NATIVE_ENTRY(wren_curl_easy_strerror, curl_entries::easyStrError);
NATIVE_ENTRY(wren_curl_multi_init, curl_entries::multiInit);
NATIVE_ENTRY(wren_curl_multi_add_handle, curl_entries::multiAddHandle);
NATIVE_ENTRY(wren_curl_multi_get_running_handles, curl_entries::multiGetRunningHandles);
NATIVE_ENTRY(wren_curl_multi_info_read, curl_entries::multiInfoRead);
NATIVE_ENTRY(wren_curl_multi_perform, curl_entries::multiPerform);
NATIVE_ENTRY(wren_curl_multi_remove_handle, curl_entries::multiRemoveHandle);
NATIVE_ENTRY(wren_curl_multi_wait, curl_entries::multiWait);

}  // namespace native::curl

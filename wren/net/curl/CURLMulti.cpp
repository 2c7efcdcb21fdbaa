#include "wren/net/curl/CURLMulti.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::net::curl {

using runtime::Value;
using N = wren::_internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(CURLMulti, "wren.net.curl.CURLMulti", runtime::Object) {
    c.field("handle", &CURLMulti::handle);
    c.property("runningHandles", &CURLMulti::get_runningHandles, nullptr);
    c.method("get_runningHandles", &CURLMulti::get_runningHandles);
    c.method("addHandle", &CURLMulti::addHandle, runtime::mayBeNull<0>);
    c.method("removeHandle", &CURLMulti::removeHandle, runtime::mayBeNull<0>);
    c.method("perform", &CURLMulti::perform);
    c.method("wait", &CURLMulti::wait);
    c.method("infoRead", &CURLMulti::infoRead);
    c.constructor([](runtime::Args a) { return runtime::make<CURLMulti>(runtime::arg<Value>(a, 0)); });
}

CURLMulti::CURLMulti(Value handle) : handle(handle.isNull() ? N::wren_curl_multi_init() : std::move(handle)) {}

int32_t CURLMulti::addHandle(const runtime::Ref<CURL>& curl) {
    return N::wren_curl_multi_add_handle(handle, Value(curl), curl ? curl->handle : Value());
}

int32_t CURLMulti::removeHandle(const runtime::Ref<CURL>& curl) {
    return N::wren_curl_multi_remove_handle(handle, curl ? curl->handle : Value());
}

int32_t CURLMulti::perform() { return N::wren_curl_multi_perform(handle); }

int32_t CURLMulti::wait(int32_t timeout) { return N::wren_curl_multi_wait(handle, timeout); }

int32_t CURLMulti::get_runningHandles() { return N::wren_curl_multi_get_running_handles(handle); }

runtime::Ref<CURLMultiMessage> CURLMulti::infoRead() {
    const Value record = N::wren_curl_multi_info_read(handle);
    if (record.isNull()) return nullptr;
    // A result that is not a number counts as 0; a curl field that is no wrapper as none.
    return runtime::make<CURLMultiMessage>(record.field("curl").as<CURL>(), record.field("result").toInt32());
}

}  // namespace wren::net::curl

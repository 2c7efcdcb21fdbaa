#include "heron/net/URLLoader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "heron/events/Event.h"
#include "heron/events/HTTPStatusEvent.h"
#include "heron/events/IOErrorEvent.h"
#include "heron/events/ProgressEvent.h"
#include "heron/events/SecurityErrorEvent.h"
#include "heron/net/URLRequest.h"
#include "heron/net/URLRequestHeader.h"
#include "heron/net/URLVariables.h"
#include "heron/utils/ByteArray.h"
#include "runtime/Exception.h"
#include "runtime/ClassInfo.h"
#include "wren/app/Future.h"
#include "wren/net/HTTPRequestHeader.h"
#include "wren/net/_HTTPRequest_String.h"
#include "wren/net/_HTTPRequest_heron_utils_ByteArray.h"
#include "wren/utils/Bytes.h"

namespace heron::net {

using runtime::Ref;
using runtime::Value;
using wren::net::_HTTPRequest::AbstractHTTPRequest;

namespace {
namespace urlloader_detail {

bool isFormat(const Value& format, double code) { return !format.isNull() && format.toFloat() == code; }

// The longest leading decimal number of `text` (white space skipped), or 0.
double leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

}  // namespace urlloader_detail
}  // namespace

URLLoader::URLLoader(const Ref<URLRequest>& request) {
    if (request) load(request);
}

void URLLoader::load(const Ref<URLRequest>& request) {
    auto open = runtime::make<events::Event>("open");
    dispatchEvent(*open);
    // The listeners hold the loader: a transfer in flight keeps it alive until it reports.
    Ref<URLLoader> self(this);
    auto onProgress = [self](int32_t loaded, int32_t total) { self->httpRequest_onProgress(loaded, total); };
    auto onError = [self](const Value& error) { self->httpRequest_onError(error); };
    if (urlloader_detail::isFormat(dataFormat, 0)) {
        auto httpRequest = runtime::make<wren::net::_HTTPRequest_heron_utils_ByteArray>();
        __prepareRequest(httpRequest, request);
        httpRequest->load()->onProgress(onProgress)->onError(onError)->onComplete([self](const Value& bytes) {
            self->completeWith(Value(bytes.as<utils::ByteArray>()));
        });
    } else {
        auto httpRequest = runtime::make<wren::net::_HTTPRequest_String>();
        __prepareRequest(httpRequest, request);
        httpRequest->load()->onProgress(onProgress)->onError(onError)->onComplete([self](const Value& text) {
            if (urlloader_detail::isFormat(self->dataFormat, 2)) {
                self->completeWith(Value(URLVariables::_new(text.isNull() ? std::nullopt : std::optional(text.toString()))));
            } else {
                self->completeWith(text);
            }
        });
    }
}

void URLLoader::completeWith(Value result) {
    __dispatchResponseStatus();
    __dispatchStatus();
    data = std::move(result);
    auto complete = runtime::make<events::Event>("complete");
    dispatchEvent(*complete);
}

void URLLoader::__prepareRequest(const Ref<AbstractHTTPRequest>& httpRequest, const Ref<URLRequest>& request) {
    __httpRequest = httpRequest;
    httpRequest->uri = request->url;
    httpRequest->method = request->method;
    if (!request->data.isNull()) {
        if (const runtime::DynamicObject* form = request->data.asAnonymous()) {
            for (const auto& [name, value] : form->fields()) httpRequest->formData->set(name, value);
        } else if (auto bytes = request->data.as<wren::utils::Bytes>()) {
            httpRequest->data = bytes;
        } else {
            httpRequest->data = wren::utils::Bytes::ofString(request->data.toString());
        }
    }
    httpRequest->contentType = request->contentType;
    for (const auto& header : request->requestHeaders) {
        if (!header) continue;
        httpRequest->headers->editAsHolder().emplace_back(runtime::make<wren::net::HTTPRequestHeader>(header->name, header->value));
    }
    httpRequest->followRedirects = request->followRedirects;
    httpRequest->timeout = runtime::toInt32(std::trunc(request->idleTimeout));
    httpRequest->manageCookies = request->manageCookies;
    httpRequest->withCredentials = request->withCredentials;
    httpRequest->userAgent = request->userAgent;
    httpRequest->enableResponseHeaders = true;
}

void URLLoader::__dispatchResponseStatus() {
    auto event = runtime::make<events::HTTPStatusEvent>("httpResponseStatus", false, false, __httpRequest ? __httpRequest->responseStatus : 0);
    if (__httpRequest) {
        event->responseURL = __httpRequest->uri;
        if (__httpRequest->enableResponseHeaders && __httpRequest->responseHeaders) {
            for (const Value& item : __httpRequest->responseHeaders->items) {
                auto header = item.as<wren::net::HTTPRequestHeader>();
                if (!header) continue;
                event->responseHeaders->editAsHolder().emplace_back(runtime::make<URLRequestHeader>(header->name, header->value));
            }
        }
    }
    dispatchEvent(*event);
}

void URLLoader::__dispatchStatus() {
    auto event = runtime::make<events::HTTPStatusEvent>("httpStatus", false, false, __httpRequest ? __httpRequest->responseStatus : 0);
    dispatchEvent(*event);
}

void URLLoader::httpRequest_onProgress(int32_t loaded, int32_t total) {
    auto progress = runtime::make<events::ProgressEvent>("progress", false, false, static_cast<double>(loaded), static_cast<double>(total));
    dispatchEvent(*progress);
}

double URLLoader::errorNumber_(const Value& error) {
    if (error.isNumber() || error.isBool()) return error.toFloat();
    if (error.isString()) return urlloader_detail::leadingNumber(error.asString());
    return 0;
}

void URLLoader::httpRequest_onError(const Value& error) {
    __dispatchResponseStatus();
    __dispatchStatus();
    if (dynamic_cast<wren::net::_HTTPRequest_Bytes*>(__httpRequest.get()) ||
        dynamic_cast<wren::net::_HTTPRequest_String*>(__httpRequest.get())) {
        data = __httpRequest->responseData;
    }
    const std::string text = error.toString();
    if (errorNumber_(error) == 403) {
        auto event = runtime::make<events::SecurityErrorEvent>("securityError", false, false, text, 0);
        dispatchEvent(*event);
    } else {
        auto event = runtime::make<events::IOErrorEvent>("ioError", true, false, text, 0);
        dispatchEvent(*event);
    }
}

}  // namespace heron::net

RUNTIME_REGISTER_CLASS(heron::net::URLLoader, "heron.net.URLLoader", heron::events::EventDispatcher) {
    using heron::net::URLLoader;
    using runtime::Ref;
    c.field("bytesLoaded", &URLLoader::bytesLoaded)
        .field("bytesTotal", &URLLoader::bytesTotal)
        .field("data", &URLLoader::data)
        .field("dataFormat", &URLLoader::dataFormat)
        .field("__httpRequest", &URLLoader::__httpRequest);
    c.method("load", &URLLoader::load)
        .method("__prepareRequest", &URLLoader::__prepareRequest)
        .method("__dispatchResponseStatus", &URLLoader::__dispatchResponseStatus)
        .method("__dispatchStatus", &URLLoader::__dispatchStatus)
        .method("httpRequest_onProgress", &URLLoader::httpRequest_onProgress)
        .method("httpRequest_onError", &URLLoader::httpRequest_onError);
    c.constructor([](runtime::Args a) {
        return runtime::make<URLLoader>(runtime::argOr<Ref<heron::net::URLRequest>>(a, 0, nullptr));
    });
}

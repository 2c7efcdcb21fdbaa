#include "native/curl/CurlHandles.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "native/common/ByteAccess.h"
#include "runtime/NativeEntry.h"

namespace native::curl {
namespace {
namespace curl_handles_detail {

using runtime::Value;

constexpr long kMaxRedirects = 20;
constexpr const char* kProtocols = "http,https";
// The program's older progress option (doubles); served through the transfer-information callback.
constexpr int32_t kProgressFunction = 20056;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Only absolute http and https addresses without control characters or spaces.
bool isAllowedUrl(std::string_view url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

bool flagOf(const Value& v) { return v.isNumber() ? v.toInt32() != 0 : v.toBool(); }

int32_t clampToInt(curl_off_t v) { return static_cast<int32_t>(std::clamp<curl_off_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace curl_handles_detail
}  // namespace

using runtime::Value;

CurlEasy::CurlEasy() : handle(curlLibrary().loaded() ? curlLibrary().easy_init() : nullptr) { applyDefaults(); }

CurlEasy::~CurlEasy() { cleanup(); }

void CurlEasy::applyDefaults() {
    if (!handle) return;
    curlLibrary().easy_setopt(handle, CURLOPT_PRIVATE, this);
    curlLibrary().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, curl_handles_detail::kProtocols);
    curlLibrary().easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, curl_handles_detail::kProtocols);
    curlLibrary().easy_setopt(handle, CURLOPT_MAXREDIRS, curl_handles_detail::kMaxRedirects);
    curlLibrary().easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curlLibrary().easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curlLibrary().easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curlLibrary().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    // Refuses an announced length over the cap at once; onWrite stops bodies of unknown length.
    curlLibrary().easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, maxBodyBytes);
    bodyReceived_ = 0;
    bodyTooLarge = false;
    // Without a body of its own an upload must send nothing, never the process's standard input.
    curlLibrary().easy_setopt(handle, CURLOPT_READFUNCTION, &CurlEasy::onRead);
    curlLibrary().easy_setopt(handle, CURLOPT_READDATA, this);
    // A redirect or an authentication retry sends the body again from its start.
    curlLibrary().easy_setopt(handle, CURLOPT_SEEKFUNCTION, &CurlEasy::onSeek);
    curlLibrary().easy_setopt(handle, CURLOPT_SEEKDATA, this);
    curlLibrary().easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlEasy::onWrite);
    curlLibrary().easy_setopt(handle, CURLOPT_WRITEDATA, this);
}

void CurlEasy::reset() {
    if (!handle) return;
    curlLibrary().easy_reset(handle);
    body_.clear();
    bodyRead_ = 0;
    curlLibrary().slist_free_all(headers_);
    headers_ = nullptr;
    writer_ = writeCarrier_ = headerReader_ = progress_ = transferInfo_ = Value();
    applyDefaults();
}

void CurlEasy::cleanup() {
    if (!handle) return;
    // The multi handle may hold the last reference to this transfer; let go of it last.
    runtime::Ref<CurlEasy> keep;
    if (multi) {
        keep = runtime::Ref<CurlEasy>(this);
        multi->remove(this);
    }
    curlLibrary().easy_cleanup(handle);
    handle = nullptr;
    curlLibrary().slist_free_all(headers_);
    headers_ = nullptr;
    writer_ = writeCarrier_ = headerReader_ = progress_ = transferInfo_ = Value();
}

void CurlEasy::updateProgress() {
    const bool any = !progress_.isNull() || !transferInfo_.isNull();
    curlLibrary().easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, any ? &CurlEasy::onTransferInfo : nullptr);
    curlLibrary().easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curlLibrary().easy_setopt(handle, CURLOPT_NOPROGRESS, any ? 0L : 1L);
}

CURLcode CurlEasy::setOption(int32_t option, const Value& parameter, const Value& data) {
    using namespace curl_handles_detail;
    if (!handle) return CURLE_BAD_FUNCTION_ARGUMENT;
    auto text = [&]() -> const std::string* { return parameter.isString() ? &parameter.asString() : nullptr; };
    auto callback = [&]() { return parameter.isFunction() || parameter.isNull(); };

    switch (option) {
        case CURLOPT_URL: {
            const std::string* url = text();
            if (!url || !isAllowedUrl(*url)) return CURLE_UNSUPPORTED_PROTOCOL;
            return curlLibrary().easy_setopt(handle, CURLOPT_URL, url->c_str());
        }
        case CURLOPT_HTTPGET:
        case CURLOPT_NOBODY:
        case CURLOPT_POST:
        case CURLOPT_UPLOAD:
        case CURLOPT_FOLLOWLOCATION:
        case CURLOPT_AUTOREFERER:
        case CURLOPT_NOSIGNAL:
        case CURLOPT_TRANSFERTEXT:
            return curlLibrary().easy_setopt(handle, static_cast<CURLoption>(option), flagOf(parameter) ? 1L : 0L);
        case CURLOPT_LOW_SPEED_LIMIT:
        case CURLOPT_LOW_SPEED_TIME: {
            // Bytes per second, and seconds below that speed before the transfer ends.
            if (!parameter.isNumber() || parameter.toInt32() < 0) return CURLE_BAD_FUNCTION_ARGUMENT;
            return curlLibrary().easy_setopt(handle, static_cast<CURLoption>(option), static_cast<long>(parameter.toInt32()));
        }
        case CURLOPT_INFILESIZE:
        case CURLOPT_POSTFIELDSIZE: {
            if (!parameter.isNumber() || parameter.toInt32() < -1) return CURLE_BAD_FUNCTION_ARGUMENT;
            return curlLibrary().easy_setopt(handle, static_cast<CURLoption>(option), static_cast<long>(parameter.toInt32()));
        }
        case CURLOPT_CUSTOMREQUEST:
        case CURLOPT_USERAGENT: {
            const std::string* value = text();
            if (!value || !isSingleLine(*value)) return CURLE_BAD_FUNCTION_ARGUMENT;
            return curlLibrary().easy_setopt(handle, static_cast<CURLoption>(option), value->c_str());
        }
        case CURLOPT_READDATA: {
            // The body is copied: the program may let go of its bytes once the option is set.
            body_.clear();
            bodyRead_ = 0;
            if (const auto* block = runtime::native::byteBlockOf(data))
                body_.assign(reinterpret_cast<const char*>(block->blockData()), block->blockLength());
            return CURLE_OK;
        }
        case CURLOPT_HTTPHEADER: {
            curl_slist* list = nullptr;
            if (!parameter.isNull()) {
                auto* array = parameter.asArray();
                if (!array) return CURLE_BAD_FUNCTION_ARGUMENT;
                for (const Value& line : array->items) {
                    if (!line.isString() || !isSingleLine(line.asString())) {
                        curlLibrary().slist_free_all(list);
                        return CURLE_BAD_FUNCTION_ARGUMENT;
                    }
                    curl_slist* grown = curlLibrary().slist_append(list, line.asString().c_str());
                    if (!grown) {
                        curlLibrary().slist_free_all(list);
                        return CURLE_OUT_OF_MEMORY;
                    }
                    list = grown;
                }
            }
            const CURLcode code = curlLibrary().easy_setopt(handle, CURLOPT_HTTPHEADER, list);
            curlLibrary().slist_free_all(headers_);
            headers_ = list;
            return code;
        }
        case CURLOPT_WRITEFUNCTION: {
            if (!callback()) return CURLE_BAD_FUNCTION_ARGUMENT;
            if (!parameter.isNull() && !runtime::native::byteBlockOf(data)) return CURLE_BAD_FUNCTION_ARGUMENT;
            writer_ = parameter;
            writeCarrier_ = parameter.isNull() ? Value() : data;
            return CURLE_OK;
        }
        case CURLOPT_HEADERFUNCTION: {
            if (!callback()) return CURLE_BAD_FUNCTION_ARGUMENT;
            headerReader_ = parameter;
            // With header data set and no header function, libcurl would pass headers to the body writer.
            curlLibrary().easy_setopt(handle, CURLOPT_HEADERDATA, parameter.isNull() ? nullptr : this);
            return curlLibrary().easy_setopt(handle, CURLOPT_HEADERFUNCTION, parameter.isNull() ? nullptr : &CurlEasy::onHeader);
        }
        case kProgressFunction:
        case CURLOPT_XFERINFOFUNCTION: {
            if (!callback()) return CURLE_BAD_FUNCTION_ARGUMENT;
            (option == kProgressFunction ? progress_ : transferInfo_) = parameter;
            updateProgress();
            return CURLE_OK;
        }
        case CURLOPT_COOKIEFILE: {
            // Only the empty name, which starts the in-memory cookie engine; a path would read a local file.
            const std::string* value = text();
            if (!value || !value->empty()) return CURLE_BAD_FUNCTION_ARGUMENT;
            return curlLibrary().easy_setopt(handle, CURLOPT_COOKIEFILE, "");
        }
        case CURLOPT_COOKIELIST: {
            const std::string* value = text();
            if (!value || !isSingleLine(*value)) return CURLE_BAD_FUNCTION_ARGUMENT;
            return curlLibrary().easy_setopt(handle, CURLOPT_COOKIELIST, value->c_str());
        }
        case CURLOPT_SSL_VERIFYPEER:
            // Verification stays on: switching it off is refused.
            return flagOf(parameter) ? CURLE_OK : CURLE_BAD_FUNCTION_ARGUMENT;
        case CURLOPT_SSL_VERIFYHOST:
            return parameter.isNumber() && (parameter.toInt32() == 1 || parameter.toInt32() == 2) ? CURLE_OK
                                                                                                  : CURLE_BAD_FUNCTION_ARGUMENT;
        default:
            return CURLE_UNKNOWN_OPTION;
    }
}

Value CurlEasy::getInfo(int32_t info) {
    if (!handle) return nullptr;
    const int32_t kind = info & CURLINFO_TYPEMASK;
    if (info == CURLINFO_COOKIELIST) {
        curl_slist* list = nullptr;
        if (curlLibrary().easy_getinfo(handle, CURLINFO_COOKIELIST, &list) != CURLE_OK) return nullptr;
        std::vector<Value> lines;
        for (curl_slist* at = list; at; at = at->next) lines.emplace_back(at->data ? at->data : "");
        curlLibrary().slist_free_all(list);
        return Value::array(std::move(lines));
    }
    switch (kind) {
        case CURLINFO_LONG: {
            long v = 0;
            if (curlLibrary().easy_getinfo(handle, static_cast<CURLINFO>(info), &v) != CURLE_OK) return nullptr;
            return Value::fromInt64(v);
        }
        case CURLINFO_DOUBLE: {
            double v = 0;
            if (curlLibrary().easy_getinfo(handle, static_cast<CURLINFO>(info), &v) != CURLE_OK) return nullptr;
            return Value(v);
        }
        case CURLINFO_OFF_T: {
            curl_off_t v = 0;
            if (curlLibrary().easy_getinfo(handle, static_cast<CURLINFO>(info), &v) != CURLE_OK) return nullptr;
            return Value::fromInt64(v);
        }
        case CURLINFO_STRING: {
            // The private pointer is this object, not text.
            if (info == CURLINFO_PRIVATE) return nullptr;
            char* v = nullptr;
            if (curlLibrary().easy_getinfo(handle, static_cast<CURLINFO>(info), &v) != CURLE_OK || !v) return nullptr;
            return Value(v);
        }
        default:
            return nullptr;  // lists of structures and sockets do not cross the boundary
    }
}

size_t CurlEasy::onRead(char* out, size_t size, size_t count, void* self) {
    auto* e = static_cast<CurlEasy*>(self);
    const size_t n = std::min(size * count, e->body_.size() - e->bodyRead_);
    std::memcpy(out, e->body_.data() + e->bodyRead_, n);
    e->bodyRead_ += n;
    return n;
}

int CurlEasy::onSeek(void* self, curl_off_t offset, int origin) {
    auto* e = static_cast<CurlEasy*>(self);
    curl_off_t base = 0;
    if (origin == SEEK_CUR) base = static_cast<curl_off_t>(e->bodyRead_);
    else if (origin == SEEK_END) base = static_cast<curl_off_t>(e->body_.size());
    const curl_off_t target = base + offset;
    if (target < 0 || target > static_cast<curl_off_t>(e->body_.size())) return CURL_SEEKFUNC_FAIL;
    e->bodyRead_ = static_cast<size_t>(target);
    return CURL_SEEKFUNC_OK;
}

size_t CurlEasy::onWrite(char* in, size_t size, size_t count, void* self) {
    auto* e = static_cast<CurlEasy*>(self);
    const size_t n = size * count;
    e->bodyReceived_ += static_cast<curl_off_t>(n);
    if (e->bodyReceived_ > maxBodyBytes) {
        e->bodyTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (e->writer_.isNull()) return n;  // nobody listens: the body is dropped
    if (n > static_cast<size_t>(INT32_MAX)) return CURL_WRITEFUNC_ERROR;
    try {
        auto* carrier = runtime::native::byteBlockOf(e->writeCarrier_);
        carrier->blockAssign(std::vector<uint8_t>(in, in + n));
        const Value args[] = {e->writeCarrier_, Value(static_cast<int32_t>(n))};
        const int32_t taken = e->writer_.call(args).toInt32();
        return taken < 0 ? CURL_WRITEFUNC_ERROR : static_cast<size_t>(taken);
    } catch (...) {
        e->pending = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
}

size_t CurlEasy::onHeader(char* in, size_t size, size_t count, void* self) {
    auto* e = static_cast<CurlEasy*>(self);
    const size_t n = size * count;
    try {
        const Value args[] = {Value(std::string(in, n))};
        e->headerReader_.call(args);
        return n;
    } catch (...) {
        e->pending = std::current_exception();
        return 0;
    }
}

int CurlEasy::onTransferInfo(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* e = static_cast<CurlEasy*>(self);
    try {
        if (!e->progress_.isNull()) {
            const Value args[] = {Value(double(dlTotal)), Value(double(dlNow)), Value(double(ulTotal)), Value(double(ulNow))};
            e->progress_.call(args);
        }
        if (!e->transferInfo_.isNull()) {
            using curl_handles_detail::clampToInt;
            const Value args[] = {Value(clampToInt(dlTotal)), Value(clampToInt(dlNow)), Value(clampToInt(ulTotal)),
                                  Value(clampToInt(ulNow))};
            if (e->transferInfo_.call(args).toInt32() != 0) return 1;
        }
        return 0;
    } catch (...) {
        e->pending = std::current_exception();
        return 1;
    }
}

CurlMulti::CurlMulti() : handle(curlLibrary().loaded() ? curlLibrary().multi_init() : nullptr) {}

CurlMulti::~CurlMulti() {
    while (!entries_.empty()) remove(entries_.back().easy.get());
    if (handle) curlLibrary().multi_cleanup(handle);
}

CURLMcode CurlMulti::add(const Value& wrapper, CurlEasy* easy) {
    if (!handle || !easy || !easy->handle) return CURLM_BAD_EASY_HANDLE;
    if (easy->multi) return CURLM_ADDED_ALREADY;
    const CURLMcode code = curlLibrary().multi_add_handle(handle, easy->handle);
    if (code != CURLM_OK) return code;
    easy->multi = this;
    entries_.push_back({runtime::Ref<CurlEasy>(easy), wrapper});
    return code;
}

CURLMcode CurlMulti::remove(CurlEasy* easy) {
    if (!handle || !easy) return CURLM_BAD_EASY_HANDLE;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.easy.get() == easy; });
    if (it == entries_.end()) return CURLM_BAD_EASY_HANDLE;
    const CURLMcode code = curlLibrary().multi_remove_handle(handle, easy->handle);
    easy->multi = nullptr;
    const Entry kept = std::move(*it);  // the easy handle may die with its entry
    entries_.erase(it);
    return code;
}

CURLMcode CurlMulti::perform() {
    if (!handle) return CURLM_BAD_HANDLE;
    const CURLMcode code = curlLibrary().multi_perform(handle, &running_);
    for (Entry& e : entries_) {
        if (e.easy->pending) std::rethrow_exception(std::exchange(e.easy->pending, nullptr));
    }
    return code;
}

CURLMcode CurlMulti::wait(int32_t timeoutMs) {
    if (!handle) return CURLM_BAD_HANDLE;
    return curlLibrary().multi_wait(handle, nullptr, 0, std::max(timeoutMs, 0), nullptr);
}

Value CurlMulti::nextMessage() {
    if (!handle) return nullptr;
    int left = 0;
    while (CURLMsg* message = curlLibrary().multi_info_read(handle, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.easy->handle == message->easy_handle; });
        CURLcode result = message->data.result;
        if (it != entries_.end() && it->easy->bodyTooLarge) result = CURLE_FILESIZE_EXCEEDED;
        Value record = Value::object();
        record.setField("curl", it == entries_.end() ? Value() : it->wrapper);
        record.setField("result", Value(static_cast<int32_t>(result)));
        return record;
    }
    return nullptr;
}

}  // namespace native::curl

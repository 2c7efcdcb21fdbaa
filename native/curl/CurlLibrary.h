// libcurl, loaded the first time a transfer needs it. Linking it would load it and the thirty
// libraries it brings (TLS, Kerberos, LDAP, SSH...) into every run before the window opens, though
// most runs never make a request. Calls go through `curlLibrary()`'s table; when libcurl cannot be
// loaded the table is empty, no transfer or group handle can be made, and global set-up reports
// CURLE_FAILED_INIT.
#pragma once

#include <curl/curl.h>

namespace native::curl {

struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_wait)(CURLM*, curl_waitfd*, unsigned, int, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;

    // True when every entry was found.
    [[nodiscard]] bool loaded() const noexcept { return multi_info_read != nullptr; }
};

// The table, loaded on first use (thread-safe); all or nothing.
[[nodiscard]] const CurlLibrary& curlLibrary();

}  // namespace native::curl

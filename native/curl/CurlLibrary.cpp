#include "native/curl/CurlLibrary.h"

#include <dlfcn.h>

namespace native::curl {
namespace {
namespace curl_library_detail {

template <class Fn>
bool find(void* library, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(dlsym(library, name));
    return slot != nullptr;
}

CurlLibrary load() {
    // The name the linker would have recorded; looked up where the system's libraries are.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return {};
    CurlLibrary table;
    const bool all = find(library, "curl_global_init", table.global_init) &&
                     find(library, "curl_easy_init", table.easy_init) &&
                     find(library, "curl_easy_cleanup", table.easy_cleanup) &&
                     find(library, "curl_easy_reset", table.easy_reset) &&
                     find(library, "curl_easy_setopt", table.easy_setopt) &&
                     find(library, "curl_easy_getinfo", table.easy_getinfo) &&
                     find(library, "curl_easy_strerror", table.easy_strerror) &&
                     find(library, "curl_slist_append", table.slist_append) &&
                     find(library, "curl_slist_free_all", table.slist_free_all) &&
                     find(library, "curl_multi_init", table.multi_init) &&
                     find(library, "curl_multi_cleanup", table.multi_cleanup) &&
                     find(library, "curl_multi_add_handle", table.multi_add_handle) &&
                     find(library, "curl_multi_remove_handle", table.multi_remove_handle) &&
                     find(library, "curl_multi_perform", table.multi_perform) &&
                     find(library, "curl_multi_wait", table.multi_wait) &&
                     find(library, "curl_multi_info_read", table.multi_info_read);
    // A libcurl missing part of the interface is treated as none; it stays loaded, as a linked
    // one would.
    return all ? table : CurlLibrary{};
}

}  // namespace curl_library_detail
}  // namespace

const CurlLibrary& curlLibrary() {
    static const CurlLibrary table = curl_library_detail::load();
    return table;
}

}  // namespace native::curl

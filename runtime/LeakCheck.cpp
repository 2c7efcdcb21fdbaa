#include "runtime/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUOBBLER_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOBBLER_LEAK_CHECK 1
#endif
#endif

#ifdef QUOBBLER_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace runtime {

void checkLeaksNow() {
#ifdef QUOBBLER_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

}  // namespace runtime

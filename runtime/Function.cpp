#include "runtime/Function.h"

namespace runtime {

void throwNullFunction() { throw Exception("Null Function Pointer"); }

void throwCallTooDeep() { throw Exception("Stack Overflow"); }

uint64_t nextClosureId() noexcept {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace runtime

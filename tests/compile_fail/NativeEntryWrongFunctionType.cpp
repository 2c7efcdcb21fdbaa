// Must not compile: the function's type is not the one the table's signature asks for.
#include "runtime/NativeEntry.h"

namespace {
void closeByNumber(int32_t) {}
}  // namespace

NATIVE_ENTRY(wren_window_close, closeByNumber);

// Must not compile: the entry is registered with a signature other than the table's.
#include "runtime/NativeEntry.h"

namespace {
void closeByNumber(int32_t) {}
}  // namespace

NATIVE_ENTRY(wren_window_close, "iv", closeByNumber);

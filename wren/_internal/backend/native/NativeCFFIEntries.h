// The entry-point table's list, shared with the native layer: see runtime/NativeTable.h.
#pragma once

#include "runtime/NativeTable.h"

#define WREN_NATIVE_CFFI_ENTRIES(X) QUOBBLER_NATIVE_ENTRIES(X)

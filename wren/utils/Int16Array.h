// The Int16Array kind of typed view; all kinds live in ArrayBufferView.h.
#pragma once

#include "wren/utils/ArrayBufferView.h"

// ArrayBuffer: the typed arrays' name for a plain byte buffer (wren::utils::Bytes).
#pragma once

#include "wren/utils/ArrayBufferView.h"

// A shaping handle of the native library as the text layout holds it: an opaque value, null when
// there is none. Its operations are the static functions of _HBLanguage::HBLanguage_Impl_.
#pragma once

#include "runtime/Value.h"

namespace wren::text::harfbuzz {

using HBLanguage = runtime::Value;

}  // namespace wren::text::harfbuzz

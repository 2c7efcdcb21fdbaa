// A shaping handle of the native library as the text layout holds it: an opaque value, null when
// there is none. Its operations are the static functions of _HBFTFont::HBFTFont_Impl_.
#pragma once

#include "runtime/Value.h"

namespace wren::text::harfbuzz {

using HBFTFont = runtime::Value;

}  // namespace wren::text::harfbuzz

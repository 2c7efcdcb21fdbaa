// The operations of a shaping font, made from a font's face at the size the face has then.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/text/Font.h"
#include "wren/text/harfbuzz/HBFTFont.h"

namespace wren::text::harfbuzz::_HBFTFont {

class HBFTFont_Impl_ : public runtime::Object {
    RUNTIME_CLASS(HBFTFont_Impl_);

    HBFTFont_Impl_() = delete;

    // Null for a font without a face, without asking the native library.
    [[nodiscard]] static HBFTFont _new(const runtime::Ref<Font>& font);
};

}  // namespace wren::text::harfbuzz::_HBFTFont

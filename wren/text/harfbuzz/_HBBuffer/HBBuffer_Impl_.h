// The operations of a shaping buffer: made empty, reset for the next run, filled with UTF-16
// text, and read back after shaping as glyph records decoded from the native library's packed
// little-endian bytes (12 bytes a glyph for information, 16 for positions).
#pragma once

#include <optional>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/text/harfbuzz/HBBuffer.h"
#include "wren/text/harfbuzz/HBGlyphInfo.h"
#include "wren/text/harfbuzz/HBGlyphPosition.h"
#include "wren/utils/Bytes.h"

namespace wren::text::harfbuzz::_HBBuffer {

class HBBuffer_Impl_ : public runtime::Object {
    RUNTIME_CLASS(HBBuffer_Impl_);

    HBBuffer_Impl_() = delete;

    [[nodiscard]] static HBBuffer _new();
    static void reset(const HBBuffer& buffer);
    // `text` is the address of UTF-16 code units as a float; an item length of -1 runs to the end.
    static void addUTF16(const HBBuffer& buffer, double text, int32_t textLength, int32_t itemOffset, int32_t itemLength);
    // Null when the native library gives no bytes.
    [[nodiscard]] static std::optional<std::vector<runtime::Ref<HBGlyphInfo>>> getGlyphInfo(const HBBuffer& buffer);
    [[nodiscard]] static std::optional<std::vector<runtime::Ref<HBGlyphPosition>>> getGlyphPositions(const HBBuffer& buffer);

    // The records in packed bytes; a byte past the end reads as 0.
    [[nodiscard]] static std::vector<runtime::Ref<HBGlyphInfo>> glyphInfosOf_(const utils::Bytes& bytes);
    [[nodiscard]] static std::vector<runtime::Ref<HBGlyphPosition>> glyphPositionsOf_(const utils::Bytes& bytes);
};

}  // namespace wren::text::harfbuzz::_HBBuffer

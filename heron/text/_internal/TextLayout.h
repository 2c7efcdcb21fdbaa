// Shapes one run of text in one font and size into positioned glyphs through the native shaper.
// The text engine keeps one and reuses it for every run: setting `text`, `font` or `size` marks it
// dirty and the next read of `positions` shapes. The native buffer is reused and the native
// shaping font is rebuilt only when the font object or the size changes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "heron/text/_internal/GlyphPosition.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/text/Font.h"
#include "wren/utils/Bytes.h"

namespace heron::text::_internal {

// What one shaping was made with. Two shapings of one text with equal settings give equal
// positions: the same font object at the same size and letter spacing, through a native shaping
// font made with the same hinting (the test hook shapes without one).
struct ShapingSettings {
    runtime::Ref<wren::text::Font> font;
    int32_t size = 0;
    double letterSpacing = 0;
    bool hinted = false;

    [[nodiscard]] bool operator==(const ShapingSettings& o) const {
        return font.get() == o.font.get() && size == o.size && letterSpacing == o.letterSpacing && hinted == o.hinted;
    }
};

class TextLayout : public runtime::Object {
    RUNTIME_CLASS(TextLayout);

    explicit TextLayout(const std::optional<std::u16string>& text = std::nullopt,
                        runtime::Ref<wren::text::Font> font = nullptr, std::optional<int32_t> size = std::nullopt,
                        std::optional<int32_t> direction = std::nullopt,
                        const std::optional<std::string>& script = std::nullopt,
                        const std::optional<std::string>& language = std::nullopt);

    const std::optional<std::u16string>& set_text(const std::optional<std::u16string>& value);
    const runtime::Ref<wren::text::Font>& set_font(const runtime::Ref<wren::text::Font>& value);
    int32_t set_size(int32_t value);
    [[nodiscard]] const GlyphPositionsRef& get_positions();
    [[nodiscard]] int32_t get_direction() const { return __direction; }
    [[nodiscard]] const std::optional<std::string>& get_language() const { return __language; }
    [[nodiscard]] const std::optional<std::string>& get_script() const { return __script; }
    [[nodiscard]] const std::optional<std::u16string>& get_text() const { return text; }
    [[nodiscard]] int32_t get_size() const { return size; }

    void __position();
    // The settings the next shaping will be made with.
    [[nodiscard]] ShapingSettings nextShaping_() const;
    void __create(int32_t direction, const std::optional<std::string>& script, const std::optional<std::string>& language);

    bool autoHint = false;
    runtime::Ref<wren::text::Font> font;
    double letterSpacing = 0;
    GlyphPositionsRef positions = emptyGlyphPositions();
    int32_t size = 12;
    runtime::Nullable<std::u16string> text;
    // Holds the code units handed to the shaper: the native side reads only recorded memory.
    runtime::Ref<wren::utils::BytesData> __buffer;
    int32_t __direction = 4;
    bool __dirty = true;
    runtime::Nullable<std::string> __language;
    runtime::Nullable<std::string> __script;
    runtime::Ref<wren::text::Font> __font;
    runtime::Value __hbBuffer;
    runtime::Value __hbFont;
    int32_t __hbFontSize = -1;
    // `__hbFont` was made with automatic hinting.
    bool hbFontHinted_ = false;
    // What the last shaping was made with.
    ShapingSettings shapedWith_;

    // Stands in for the native shaper when set: fills the positions of `text` (tests use it to lay
    // text out with fixed advances). Runs only where the native shaper would.
    static inline std::function<void(TextLayout&, GlyphPositions&)> shapeOverride_;
};

}  // namespace heron::text::_internal

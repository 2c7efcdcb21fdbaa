// The framework's text sprite: it owns a display-layer text field, lets it lay the text out and
// renders it into its own cached graphic, with an optional drop shadow or outline made of extra
// copies of the text. Setters only mark the graphic stale; it is rebuilt lazily, when the text is
// drawn or measured. Buttons use it for their labels; the input text extends it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finch/FinSprite.h"
#include "finch/text/FinTextBorderStyle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace heron::text {
class TextField;
class TextFormat;
}  // namespace heron::text

namespace finch::text {

namespace _FinText {
class FinTextFormatRange;
}

class FinText : public FinSprite {
    RUNTIME_CLASS(FinText);

    // Below the laid-out text, so that descenders are not cut.
    static constexpr int32_t VERTICAL_GUTTER = 4;

    explicit FinText(double x = 0, double y = 0, double fieldWidth = 0,
                     const std::optional<std::string>& text = std::nullopt, int32_t size = 8, bool embeddedFont = true);
    ~FinText() override;

    // A null border style is NONE; resets the border size and quality to 1.
    FinText* setFormat(const std::optional<std::string>& font = std::nullopt, int32_t size = 8,
                       uint32_t color = 0xFFFFFFFF, const std::optional<std::string>& alignment = std::nullopt,
                       FinTextBorderStyle borderStyle = nullptr, uint32_t borderColor = 0, bool embeddedFont = true);

    // ---- framework hooks
    void destroy() override;
    void draw() override;
    [[nodiscard]] double get_width() override;
    [[nodiscard]] double get_height() override;
    void updateHitbox() override;
    void drawSimple(FinCamera& camera) override;
    void drawComplex(FinCamera& camera) override;
    void drawFrame(bool force = false) override;
    void updateColorTransform() override;
    void calcFrame(bool alsoInTileMode = false) override;
    runtime::Ref<math::FinRect> getScreenBounds(runtime::Ref<math::FinRect> result = nullptr,
                                                FinCamera* camera = nullptr) override;
    uint32_t set_color(uint32_t value) override;
    graphics::FinGraphic* set_graphic(const runtime::Ref<graphics::FinGraphic>& value) override;
    graphics::frames::FinFramesCollection* set_frames(
        const runtime::Ref<graphics::frames::FinFramesCollection>& collection) override;

    // ---- own virtuals
    virtual double set_fieldWidth(double value);
    virtual std::optional<std::string> set_text(const std::optional<std::string>& value);
    virtual int32_t set_size(int32_t value);
    // Returns the resolved font name.
    virtual std::optional<std::string> set_font(const std::optional<std::string>& value);
    virtual std::optional<std::string> set_systemFont(const std::optional<std::string>& value);
    virtual void regenGraphic();
    virtual void applyFormats(heron::text::TextFormat& target, bool useBorderColor = false);

    // ---- accessors
    bool set_autoSize(bool value);
    [[nodiscard]] bool get_autoSize() const;
    bool set_wordWrap(bool value);
    std::optional<std::string> set_alignment(const std::optional<std::string>& value);
    double set_letterSpacing(double value);
    FinTextBorderStyle set_borderStyle(const FinTextBorderStyle& value);
    uint32_t set_borderColor(uint32_t value);
    double set_borderSize(double value);
    double set_borderQuality(double value);
    [[nodiscard]] double get_fieldWidth() const;
    [[nodiscard]] double get_fieldHeight() const;

    void applyBorderStyle();
    static void copyTextFormat(const heron::text::TextFormat& from, heron::text::TextFormat& to, bool withAlign = true);
    void drawTextFieldTo(heron::display::BitmapData& bitmap);

    std::string text;
    FinTextBorderStyle borderStyle;
    uint32_t borderColor = 0;
    double borderSize = 1;
    double borderQuality = 1;
    runtime::Ref<heron::text::TextField> textField;
    bool _autoHeight = true;
    runtime::Ref<math::FinPoint> _shadowOffset;
    runtime::Ref<math::FinPoint> _graphicOffset;
    runtime::Ref<heron::text::TextFormat> _defaultFormat;
    runtime::Ref<heron::text::TextFormat> _formatAdjusted;
    std::vector<runtime::Ref<_FinText::FinTextFormatRange>> _formatRanges;
    runtime::Nullable<std::string> _font;
    bool _regen = true;
    runtime::Ref<heron::display::BitmapData> _borderPixels;
    runtime::Ref<heron::geom::ColorTransform> _borderColorTransform;
    bool _hasBorderAlpha = false;

private:
    // The field takes the default format and applies it to all its text; the graphic goes stale.
    void refreshDefaultFormat_();
    // One copy of the text in border colours, into the border buffer or straight into the graphic.
    void drawBorderCopy_();
    [[nodiscard]] bool hasBorder_() const;
    static bool hasAlphaBelowOpaque_(uint32_t color) { return ((color >> 24) & 0xFF) / 255.0 < 1; }
};

}  // namespace finch::text

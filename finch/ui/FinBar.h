// A sprite that shows a value between a minimum and a maximum: an empty image over the whole bar
// and the part of a filled image that the value reaches, growing in one of eight directions. It
// can follow a numeric property of another object, read by name every update, and calls back when
// its value is set to either end. In blit mode it composes both images into its own pixels when
// the value changes; in tile mode its frame is the shared empty image and the filled part is a
// second, clipped frame drawn after it with the same transform.
#pragma once

#include <cstdint>
#include <string>

#include "finch/FinSprite.h"
#include "finch/ui/FinBarFillDirection.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::graphics::frames {
class FinImageFrame;
}

namespace finch::ui {

class FinBar : public FinSprite {
    RUNTIME_CLASS(FinBar);

    using Callback = runtime::Function<void()>;

    // Throws when `min` is not below `max`.
    explicit FinBar(double x = 0, double y = 0, FinBarFillDirection direction = nullptr, int32_t width = 100,
                    int32_t height = 10, const runtime::Value& parentRef = runtime::Value(),
                    const std::string& variable = std::string(), double min = 0, double max = 100, bool showBorder = false);
    ~FinBar() override;

    FinBar* createFilledBar(uint32_t empty, uint32_t fill, bool showBorder = false, uint32_t border = 0xFFFFFFFF,
                            int32_t borderSize = 1);
    FinBar* createColoredEmptyBar(uint32_t empty, bool showBorder = false, uint32_t border = 0xFFFFFFFF,
                                  int32_t borderSize = 1);
    FinBar* createColoredFilledBar(uint32_t fill, bool showBorder = false, uint32_t border = 0xFFFFFFFF,
                                   int32_t borderSize = 1);
    // A null source makes a plain bar of the background colour.
    FinBar* createImageFilledBar(const runtime::Value& fillSource = runtime::Value(), uint32_t fillBackground = 0xFF00FF00);
    // Throws "FinBar: max cannot be less than or equal to min" before changing anything.
    void setRange(double min, double max);

    // Returns its argument, not the value stored.
    double set_value(double newValue);
    [[nodiscard]] double get_value() const { return value; }
    [[nodiscard]] double get_percent() const;
    [[nodiscard]] graphics::frames::FinImageFrame* get_frontFrames() const;
    graphics::frames::FinImageFrame* set_frontFrames(const runtime::Ref<graphics::frames::FinImageFrame>& frames);
    FinBarFillDirection set_fillDirection(const FinBarFillDirection& direction);

    void updateBar();
    void updateEmptyBar();
    void updateFilledBar();
    void updateValueFromParent();

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    heron::display::BitmapData* set_pixels(const runtime::Ref<heron::display::BitmapData>& pixels) override;
    [[nodiscard]] std::string toString();

    bool fixedPosition = true;
    double pxPerPercent = 0;
    runtime::Ref<math::FinPoint> positionOffset;
    bool killOnEmpty = false;
    double value = 0;
    double min = 0;
    double max = 100;
    double range = 100;
    double pct = 1;
    int32_t numDivisions = 100;
    Callback emptyCallback;
    Callback filledCallback;
    // Any object whose property `parentVariable` the bar tracks.
    runtime::Value parent;
    runtime::Nullable<std::string> parentVariable;
    int32_t barWidth = 100;
    int32_t barHeight = 10;
    runtime::Ref<graphics::frames::FinImageFrame> frontFrames;
    FinBarFillDirection fillDirection;
    bool _fillHorizontal = true;
    runtime::Ref<graphics::frames::FinFrame> _frontFrame;
    runtime::Ref<math::FinRect> _filledFinRect;
    runtime::Ref<heron::display::BitmapData> _emptyBar;
    runtime::Ref<heron::geom::Rectangle> _emptyBarRect;
    runtime::Ref<heron::display::BitmapData> _filledBar;
    runtime::Ref<heron::geom::Point> _zeroOffset;
    runtime::Ref<heron::geom::Rectangle> _filledBarRect;
    runtime::Ref<heron::geom::Point> _filledBarPoint;
    int32_t _maxPercent = 100;

private:
    // The tracked property, or null when the parent has none.
    [[nodiscard]] runtime::Value readParentVariable_() const;
    // The bar's colour image; its cache key in tile mode.
    [[nodiscard]] runtime::Ref<heron::display::BitmapData> colorBitmap_(uint32_t color, bool showBorder, uint32_t border,
                                                                       int32_t borderSize) const;
    [[nodiscard]] std::string colorKey_(const char* kind, uint32_t color, bool showBorder, uint32_t border,
                                        int32_t borderSize) const;
    void drawFrontFrame_(FinCamera& camera);
};

}  // namespace finch::ui

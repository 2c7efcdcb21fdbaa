#include "finch/ui/FinBar.h"

#include <cmath>
#include <cstdio>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/util/FinDestroyUtil.h"
#include "finch/util/FinStringUtil.h"
#include "finch/util/LabelValuePair.h"
#include "heron/display/BitmapData.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

namespace finch::ui {

using graphics::FinGraphic;
using graphics::frames::FinFrame;
using graphics::frames::FinImageFrame;
using heron::display::BitmapData;
using heron::geom::Point;
using heron::geom::Rectangle;
using runtime::Ref;
using runtime::Value;
using util::FinDestroyUtil;
using Dir = FinBarFillDirectionIndex;

namespace {

bool finBarIsHorizontal(const FinBarFillDirection& direction) {
    if (!direction) return true;
    switch (static_cast<Dir>(direction->index)) {
        case Dir::LEFT_TO_RIGHT:
        case Dir::RIGHT_TO_LEFT:
        case Dir::HORIZONTAL_INSIDE_OUT:
        case Dir::HORIZONTAL_OUTSIDE_IN: return true;
        default: return false;
    }
}

// "0xAARRGGBB" with upper-case digits, as the bar's cache keys write colours.
std::string finBarColorText(uint32_t color) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", color);
    return text;
}

// Objects that can carry properties read by name.
bool finBarHoldsProperties(const Value& v) {
    switch (v.type()) {
        case Value::Type::Object:
        case Value::Type::Anonymous:
        case Value::Type::Class: return true;
        default: return false;
    }
}

// A property of the parent read by name as a number; 0 when it has none.
double finBarNumberOf(const Value& object, const char* name) {
    if (!finBarHoldsProperties(object) || !object.hasField(name)) return 0;
    return object.getProperty(name).toFloat();
}

}  // namespace

FinBar::FinBar(double nx, double ny, FinBarFillDirection direction, int32_t width, int32_t height,
               const Value& parentRef, const std::string& variable, double nmin, double nmax, bool showBorder)
    : FinSprite(nx, ny) {
    barWidth = width;
    barHeight = height;
    _filledBarPoint = runtime::make<Point>(0, 0);
    _filledBarRect = runtime::make<Rectangle>(0, 0, 0, 0);
    if (FinG::renderBlit) {
        _zeroOffset = runtime::make<Point>(0, 0);
        _emptyBarRect = runtime::make<Rectangle>(0, 0, 0, 0);
        makeGraphic(barWidth, barHeight, 0x00000000, true);
    } else {
        _filledFinRect = math::FinRect::fromPool(0, 0, 0, 0);
    }
    if (!parentRef.isNull()) {
        parent = parentRef;
        parentVariable = variable;
    }
    if (!direction) direction = ui::fillDirection(Dir::LEFT_TO_RIGHT);
    fillDirection = direction;
    _fillHorizontal = finBarIsHorizontal(direction);
    createFilledBar(0xFF005100, 0xFF00F400, showBorder);
    setRange(nmin, nmax);
}

FinBar::~FinBar() = default;

// ---- images

std::string FinBar::colorKey_(const char* kind, uint32_t color, bool showBorder, uint32_t border,
                              int32_t borderSize) const {
    std::string key = std::string(kind) + ": " + std::to_string(barWidth) + "x" + std::to_string(barHeight) + ":" +
                      finBarColorText(color);
    if (showBorder) key += ",border: " + finBarColorText(border) + "borderSize: " + std::to_string(borderSize);
    return key;
}

Ref<BitmapData> FinBar::colorBitmap_(uint32_t color, bool showBorder, uint32_t border, int32_t borderSize) const {
    auto bitmap = runtime::make<BitmapData>(barWidth, barHeight, true, 0x00000000);
    if (showBorder) {
        bitmap->fillRect(bitmap->rect.get(), border);
        // In doubles: the sizes are fields any caller by name can write.
        const Rectangle inner(borderSize, borderSize, barWidth - 2.0 * borderSize, barHeight - 2.0 * borderSize);
        bitmap->fillRect(&inner, color);
    } else {
        bitmap->fillRect(bitmap->rect.get(), color);
    }
    return bitmap;
}

FinBar* FinBar::createFilledBar(uint32_t empty, uint32_t fill, bool showBorder, uint32_t border, int32_t borderSize) {
    createColoredEmptyBar(empty, showBorder, border, borderSize);
    createColoredFilledBar(fill, showBorder, border, borderSize);
    return this;
}

FinBar* FinBar::createColoredEmptyBar(uint32_t empty, bool showBorder, uint32_t border, int32_t borderSize) {
    if (FinG::renderTile) {
        const std::string key = colorKey_("empty", empty, showBorder, border, borderSize);
        if (!FinG::bitmap->get(key)) {
            (void)FinG::bitmap->add(Value(colorBitmap_(empty, showBorder, border, borderSize)), false, key);
        }
        if (FinGraphic* shared = FinG::bitmap->get(key)) set_frames(Ref<graphics::frames::FinFramesCollection>(shared->get_imageFrame()));
    } else {
        _emptyBar = colorBitmap_(empty, showBorder, border, borderSize);
        _emptyBarRect->setTo(0, 0, barWidth, barHeight);
        updateEmptyBar();
    }
    return this;
}

FinBar* FinBar::createColoredFilledBar(uint32_t fill, bool showBorder, uint32_t border, int32_t borderSize) {
    if (FinG::renderTile) {
        const std::string key = colorKey_("filled", fill, showBorder, border, borderSize);
        if (!FinG::bitmap->get(key)) {
            (void)FinG::bitmap->add(Value(colorBitmap_(fill, showBorder, border, borderSize)), false, key);
        }
        if (FinGraphic* shared = FinG::bitmap->get(key)) set_frontFrames(Ref<FinImageFrame>(shared->get_imageFrame()));
    } else {
        _filledBar = colorBitmap_(fill, showBorder, border, borderSize);
        _filledBarRect->setTo(0, 0, barWidth, barHeight);
        updateFilledBar();
    }
    return this;
}

FinBar* FinBar::createImageFilledBar(const Value& fillSource, uint32_t fillBackground) {
    if (fillSource.isNull()) return createColoredFilledBar(fillBackground, false);
    const Ref<FinGraphic> source = FinG::bitmap->add(fillSource, false);
    if (!source) return this;
    if (FinG::renderTile) {
        set_frontFrames(Ref<FinImageFrame>(source->get_imageFrame()));
    } else {
        _filledBar = source->bitmap->clone();
        _filledBarRect->setTo(0, 0, barWidth, barHeight);
        if (!graphic || !frame || frame->sourceSize->x != barWidth || frame->sourceSize->y != barHeight) {
            makeGraphic(barWidth, barHeight, 0x00000000, true);
        }
        pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
        updateFilledBar();
    }
    return this;
}

// ---- range and value

void FinBar::setRange(double nmin, double nmax) {
    if (nmin >= nmax) throw runtime::Exception("FinBar: max cannot be less than or equal to min");
    min = nmin;
    max = nmax;
    range = max - min;
    pct = range / _maxPercent;
    pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
    if (std::isnan(value)) {
        set_value(min);
    } else {
        set_value(std::max(min, std::min(value, max)));
    }
}

double FinBar::set_value(double newValue) {
    value = std::max(min, std::min(newValue, max));
    if (std::isnan(newValue)) value = newValue;
    if (value == min && emptyCallback) emptyCallback();
    if (value == max && filledCallback) filledCallback();
    if (value == min && killOnEmpty) kill();
    // A callback that destroyed the bar leaves nothing to draw.
    if (!_filledBarRect) return newValue;
    updateBar();
    return newValue;
}

double FinBar::get_percent() const {
    if (value > max) return _maxPercent;
    return std::floor((value - min) / range * _maxPercent);
}

// ---- drawing state

void FinBar::updateBar() {
    updateEmptyBar();
    updateFilledBar();
}

void FinBar::updateEmptyBar() {
    if (!FinG::renderBlit) return;
    BitmapData* pixels = get_pixels();
    if (!pixels || !_emptyBar) return;
    pixels->copyPixels(_emptyBar.get(), *_emptyBarRect, *_zeroOffset, nullptr, nullptr, false);
    dirty = true;
}

void FinBar::updateFilledBar() {
    const double w = barWidth;
    const double h = barHeight;
    const double size = _fillHorizontal ? w : h;
    _filledBarRect->width = w;
    _filledBarRect->height = h;

    const double fraction = (value - min) / range;
    const double percent = fraction * _maxPercent;
    // Fewer than one division would divide the bar into nothing.
    const int32_t divisions = numDivisions < 1 ? 1 : numDivisions;
    const double step = size / divisions;
    const int32_t steps = runtime::toInt32(size * fraction / step);
    const int32_t interval = runtime::toInt32(std::floor(steps * step + 0.5));
    if (_fillHorizontal) {
        _filledBarRect->width = interval;
    } else {
        _filledBarRect->height = interval;
    }

    if (percent > 0) {
        Rectangle& rect = *_filledBarRect;
        Point& point = *_filledBarPoint;
        switch (fillDirection ? static_cast<Dir>(fillDirection->index) : Dir::LEFT_TO_RIGHT) {
            case Dir::LEFT_TO_RIGHT:
            case Dir::TOP_TO_BOTTOM: break;
            case Dir::RIGHT_TO_LEFT:
                rect.x = w - rect.width;
                point.x = w - rect.width;
                break;
            case Dir::BOTTOM_TO_TOP:
                rect.y = h - rect.height;
                point.y = h - rect.height;
                break;
            case Dir::HORIZONTAL_INSIDE_OUT:
                rect.x = runtime::toInt32(w * 0.5 - rect.width * 0.5);
                point.x = rect.x;
                break;
            case Dir::HORIZONTAL_OUTSIDE_IN:
                rect.width = runtime::toInt32(size - interval);
                point.x = runtime::toInt32((w - rect.width) * 0.5);
                break;
            case Dir::VERTICAL_INSIDE_OUT:
                rect.y = runtime::toInt32(h * 0.5 - rect.height * 0.5);
                point.y = rect.y;
                break;
            case Dir::VERTICAL_OUTSIDE_IN:
                rect.height = runtime::toInt32(size - interval);
                point.y = runtime::toInt32((h - rect.height) * 0.5);
                break;
        }
        if (FinG::renderBlit) {
            BitmapData* pixels = get_pixels();
            if (pixels && _filledBar) pixels->copyPixels(_filledBar.get(), rect, point, nullptr, nullptr, true);
        } else if (frontFrames) {
            _filledFinRect->set(std::floor(rect.x + 0.5), std::floor(rect.y + 0.5), std::floor(rect.width + 0.5),
                                std::floor(rect.height + 0.5));
            // The clipped frame is drawn where it lies in the image: a centred part must be cut
            // from the centre, or it would show at the bar's start.
            const Dir dir = fillDirection ? static_cast<Dir>(fillDirection->index) : Dir::LEFT_TO_RIGHT;
            if (dir == Dir::HORIZONTAL_OUTSIDE_IN) _filledFinRect->x = std::floor(point.x + 0.5);
            if (dir == Dir::VERTICAL_OUTSIDE_IN) _filledFinRect->y = std::floor(point.y + 0.5);
            if (runtime::toInt32(percent) > 0) {
                if (FinFrame* front = frontFrames->get_frame()) _frontFrame = front->clipTo(*_filledFinRect, _frontFrame);
            }
        }
    }
    if (FinG::renderBlit) dirty = true;
}

// ---- parent tracking

Value FinBar::readParentVariable_() const {
    if (!finBarHoldsProperties(parent) || !parentVariable || !parent.hasField(*parentVariable)) return Value();
    return parent.getProperty(*parentVariable);
}

void FinBar::updateValueFromParent() {
    const Value read = readParentVariable_();
    set_value(read.isNull() ? 0.0 : read.toFloat());
}

void FinBar::update(double elapsed) {
    if (!parent.isNull()) {
        const Value read = readParentVariable_();
        if (read.isNull() || read.toFloat() != value) updateValueFromParent();
        if (!fixedPosition && finBarHoldsProperties(parent)) {
            // Without an offset the bar sits on the parent's position.
            const double dx = positionOffset ? positionOffset->x : 0;
            const double dy = positionOffset ? positionOffset->y : 0;
            set_x(finBarNumberOf(parent, "x") + dx);
            set_y(finBarNumberOf(parent, "y") + dy);
        }
    }
    FinSprite::update(elapsed);
}

// ---- drawing

void FinBar::draw() {
    FinSprite::draw();
    if (!FinG::renderTile || alpha == 0 || get_percent() <= 0 || !_frontFrame || _frontFrame->type == FinFrame::EMPTY) return;
    Ref<CameraList> cameras = getCamerasLegacy();
    if (!cameras) return;
    for (size_t i = 0; i < cameras->items.size(); ++i) {
        Ref<FinCamera> camera = cameras->items[i];
        if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera.get())) continue;
        drawFrontFrame_(*camera);
    }
}

void FinBar::drawFrontFrame_(FinCamera& camera) {
    prepareDrawMatrix_(*_frontFrame, camera);
    camera.drawPixels(_frontFrame.get(), nullptr, *_matrix, colorTransform.get(), blend, antialiasing, shader.get());
}

// ---- front image and pixels

FinImageFrame* FinBar::get_frontFrames() const { return FinG::renderTile ? frontFrames.get() : nullptr; }

FinImageFrame* FinBar::set_frontFrames(const Ref<FinImageFrame>& frames) {
    if (FinG::renderTile) {
        if (frames && frames->parent) frames->parent->incrementUseCount();
        if (frontFrames && frontFrames->parent) frontFrames->parent->decrementUseCount();
        frontFrames = frames;
        if (frames && frames->get_frame()) {
            _frontFrame = frames->get_frame()->copyTo(_frontFrame);
        } else {
            _frontFrame = FinDestroyUtil::destroy(_frontFrame);
        }
    } else if (frames && frames->get_frame()) {
        // Blit mode has no front frames to keep: the picture becomes the filled image.
        createImageFilledBar(Value(frames->get_frame()->paint()), 0xFF00FF00);
    }
    return frames.get();
}

FinBarFillDirection FinBar::set_fillDirection(const FinBarFillDirection& direction) {
    fillDirection = direction;
    _fillHorizontal = finBarIsHorizontal(direction);
    return fillDirection;
}

BitmapData* FinBar::set_pixels(const Ref<BitmapData>& pixels) {
    if (FinG::renderTile) return pixels.get();
    return FinSprite::set_pixels(pixels);
}

void FinBar::destroy() {
    positionOffset = FinDestroyUtil::put(positionOffset);
    if (FinG::renderTile) {
        set_frontFrames(nullptr);
        _filledFinRect = FinDestroyUtil::put(_filledFinRect);
    } else {
        _emptyBarRect = nullptr;
        _zeroOffset = nullptr;
        _emptyBar = FinDestroyUtil::dispose(_emptyBar);
        _filledBar = FinDestroyUtil::dispose(_filledBar);
    }
    _filledBarRect = nullptr;
    _filledBarPoint = nullptr;
    parent = Value();
    emptyCallback = nullptr;
    filledCallback = nullptr;
    FinSprite::destroy();
}

std::string FinBar::toString() {
    auto pair = [](const char* label, Value v) {
        Ref<util::LabelValuePair> p = util::LabelValuePair::_pool->get();
        p->label = label;
        p->value = std::move(v);
        return p;
    };
    return util::FinStringUtil::getDebugString({pair("min", Value(min)), pair("max", Value(max)), pair("range", Value(range)),
                                                pair("%", Value(pct)), pair("px/%", Value(pxPerPercent)),
                                                pair("value", Value(value))});
}

}  // namespace finch::ui

RUNTIME_REGISTER_CLASS(finch::ui::FinBar, "finch.ui.FinBar", finch::FinSprite) {
    using finch::ui::FinBar;
    using finch::ui::FinBarFillDirection;
    using runtime::Args;
    using runtime::Value;
    c.field("fixedPosition", &FinBar::fixedPosition).field("pxPerPercent", &FinBar::pxPerPercent);
    c.field("positionOffset", &FinBar::positionOffset).field("killOnEmpty", &FinBar::killOnEmpty);
    c.field("value", &FinBar::value).property("value", &FinBar::get_value, &FinBar::set_value);
    c.property("percent", &FinBar::get_percent, nullptr);
    c.field("min", &FinBar::min).field("max", &FinBar::max).field("range", &FinBar::range).field("pct", &FinBar::pct);
    c.field("numDivisions", &FinBar::numDivisions);
    c.field("emptyCallback", &FinBar::emptyCallback).field("filledCallback", &FinBar::filledCallback);
    c.field("parent", &FinBar::parent).field("parentVariable", &FinBar::parentVariable);
    c.field("barWidth", &FinBar::barWidth).field("barHeight", &FinBar::barHeight);
    c.field("frontFrames", &FinBar::frontFrames).property("frontFrames", &FinBar::get_frontFrames, &FinBar::set_frontFrames);
    c.field("fillDirection", &FinBar::fillDirection).property("fillDirection", nullptr, &FinBar::set_fillDirection);
    c.enumeration("fillDirection", finch::ui::finBarFillDirectionEnum);
    c.field("_fillHorizontal", &FinBar::_fillHorizontal).field("_frontFrame", &FinBar::_frontFrame);
    c.field("_filledFinRect", &FinBar::_filledFinRect).field("_emptyBar", &FinBar::_emptyBar);
    c.field("_emptyBarRect", &FinBar::_emptyBarRect).field("_filledBar", &FinBar::_filledBar);
    c.field("_zeroOffset", &FinBar::_zeroOffset).field("_filledBarRect", &FinBar::_filledBarRect);
    c.field("_filledBarPoint", &FinBar::_filledBarPoint).field("_maxPercent", &FinBar::_maxPercent);
    c.method("setRange", &FinBar::setRange).method("updateBar", &FinBar::updateBar);
    c.method("updateEmptyBar", &FinBar::updateEmptyBar).method("updateFilledBar", &FinBar::updateFilledBar);
    c.method("updateValueFromParent", &FinBar::updateValueFromParent).method("toString", &FinBar::toString);
    c.method("get_percent", &FinBar::get_percent).method("set_value", &FinBar::set_value);
    c.method("createFilledBar", 5, [](FinBar& b, Args a) -> Value {
        return Value(runtime::Ref<FinBar>(b.createFilledBar(runtime::arg<uint32_t>(a, 0), runtime::arg<uint32_t>(a, 1),
                                                            runtime::argOr(a, 2, false), runtime::argOr(a, 3, 0xFFFFFFFFu),
                                                            runtime::argOr(a, 4, 1))));
    });
    c.method("createColoredEmptyBar", 4, [](FinBar& b, Args a) -> Value {
        return Value(runtime::Ref<FinBar>(b.createColoredEmptyBar(runtime::arg<uint32_t>(a, 0), runtime::argOr(a, 1, false),
                                                                  runtime::argOr(a, 2, 0xFFFFFFFFu), runtime::argOr(a, 3, 1))));
    });
    c.method("createColoredFilledBar", 4, [](FinBar& b, Args a) -> Value {
        return Value(runtime::Ref<FinBar>(b.createColoredFilledBar(runtime::arg<uint32_t>(a, 0), runtime::argOr(a, 1, false),
                                                                   runtime::argOr(a, 2, 0xFFFFFFFFu), runtime::argOr(a, 3, 1))));
    });
    c.method("createImageFilledBar", 2, [](FinBar& b, Args a) -> Value {
        return Value(runtime::Ref<FinBar>(
            b.createImageFilledBar(a.empty() ? Value() : a[0], runtime::argOr(a, 1, 0xFF00FF00u))));
    });
    c.constructor([](Args a) {
        return runtime::make<FinBar>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0),
                                     runtime::argOr<FinBarFillDirection>(a, 2, nullptr), runtime::argOr(a, 3, 100),
                                     runtime::argOr(a, 4, 10), a.size() > 5 ? a[5] : Value(),
                                     runtime::argOr(a, 6, std::string()), runtime::argOr(a, 7, 0.0),
                                     runtime::argOr(a, 8, 100.0), runtime::argOr(a, 9, false));
    });
}

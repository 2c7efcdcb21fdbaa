#include "heron/display/Bitmap.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;

Bitmap::Bitmap(runtime::Ref<BitmapData> bitmapData, std::optional<int32_t> snapping, bool smoothing)
    : pixelSnapping(snapping.value_or(1)), smoothing(smoothing), __bitmapData(std::move(bitmapData)) {
    __drawableType = DrawableType::BITMAP;
}

void Bitmap::renderDirty() {
    if (__renderDirty) return;
    __renderDirty = true;
    __setParentRenderDirty();
}

BitmapData* Bitmap::set_bitmapData(runtime::Ref<BitmapData> value) {
    __bitmapData = std::move(value);
    smoothing = false;
    renderDirty();
    __imageVersion = -1;
    return __bitmapData.get();
}

void Bitmap::__enterFrame(int32_t) {
    if (pixelsChanged_()) renderDirty();
}

bool Bitmap::pixelsChanged_() const {
    if (!__bitmapData) return false;
    if (!__bitmapData->drawable_()) return drewPixels_;
    return __bitmapData->image && __bitmapData->image->version != __imageVersion;
}

void Bitmap::pixelsDrawn_() {
    drewPixels_ = __bitmapData && __bitmapData->drawable_();
    if (__bitmapData && __bitmapData->image) __imageVersion = __bitmapData->image->version;
}

void Bitmap::__getBounds(Rectangle& rect, const Matrix& matrix) {
    runtime::Ref<Rectangle> bounds = Rectangle::__pool->get();
    if (__bitmapData) {
        bounds->setTo(0, 0, __bitmapData->width, __bitmapData->height);
    } else {
        bounds->setTo(0, 0, 0, 0);
    }
    bounds->__transform(*bounds, matrix);
    rect.__expand(bounds->x, bounds->y, bounds->width, bounds->height);
    Rectangle::__pool->release(bounds);
}

bool Bitmap::onBitmap(double x, double y, double& lx, double& ly) {
    const Matrix& m = __getRenderTransform();
    const double det = m.a * m.d - m.b * m.c;
    lx = -m.tx;
    ly = -m.ty;
    if (det != 0) {
        lx = (m.d * (x - m.tx) + m.c * (m.ty - y)) / det;
        ly = (m.a * (y - m.ty) + m.b * (m.tx - x)) / det;
    }
    return lx > 0 && ly > 0 && lx <= __bitmapData->width && ly <= __bitmapData->height;
}

bool Bitmap::__hitTest(double x, double y, bool, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                       DisplayObject* hitObject) {
    if ((hitObject && !hitObject->get_visible()) || __isMask || !__bitmapData) return false;
    if (get_mask() && !get_mask()->__hitTestMask(x, y)) return false;
    double lx = 0;
    double ly = 0;
    if (!onBitmap(x, y, lx, ly)) return false;
    if (__scrollRect && !__scrollRect->contains(lx, ly)) return false;
    if (stack && !interactiveOnly) stack->push_back(hitObject);
    return true;
}

bool Bitmap::__hitTestMask(double x, double y) {
    if (!__bitmapData) return false;
    double lx = 0;
    double ly = 0;
    return onBitmap(x, y, lx, ly);
}

double Bitmap::set_width(double value) {
    set_scaleX(__bitmapData ? value / __bitmapData->width : 0);
    return value;
}

double Bitmap::set_height(double value) {
    set_scaleY(__bitmapData ? value / __bitmapData->height : 0);
    return value;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Bitmap, "heron.display.Bitmap", heron::display::DisplayObject) {
    using heron::display::Bitmap;
    using heron::display::BitmapData;
    using runtime::Args;
    using runtime::Value;
    c.property("bitmapData", &Bitmap::get_bitmapData, &Bitmap::set_bitmapData);
    c.field("pixelSnapping", &Bitmap::pixelSnapping)
        .field("smoothing", &Bitmap::smoothing)
        .field("__bitmapData", &Bitmap::__bitmapData)
        .field("__imageVersion", &Bitmap::__imageVersion);
    c.method("get_bitmapData", 0, [](Bitmap& b, Args) -> Value { return Value(b.get_bitmapData()); });
    c.method("set_bitmapData", 1, [](Bitmap& b, Args a) -> Value {
        return Value(b.set_bitmapData(runtime::argOr<runtime::Ref<BitmapData>>(a, 0, nullptr)));
    });
    c.constructor([](Args a) {
        std::optional<int32_t> snapping;
        if (a.size() > 1 && !a[1].isNull()) snapping = a[1].toInt32();
        return runtime::make<Bitmap>(runtime::argOr<runtime::Ref<BitmapData>>(a, 0, nullptr), snapping,
                                     runtime::argOr(a, 2, false));
    });
}

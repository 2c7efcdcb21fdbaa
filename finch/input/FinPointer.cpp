#include "finch/input/FinPointer.h"

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace finch::input {

runtime::Ref<math::FinPoint> FinPointer::_cachedPoint = math::FinPoint::fromPool();

runtime::Ref<math::FinPoint> FinPointer::getGamePosition(runtime::Ref<math::FinPoint> result) const {
    if (!result) result = math::FinPoint::fromPool();
    result->set_x(runtime::toInt32(_rawX));
    result->set_y(runtime::toInt32(_rawY));
    return result;
}

runtime::Ref<math::FinPoint> FinPointer::getViewPosition(FinCamera* camera, runtime::Ref<math::FinPoint> result) const {
    if (!camera) camera = FinG::camera.get();
    if (!result) result = math::FinPoint::fromPool();
    if (!camera) return result;
    result->set_x(runtime::toInt32((gameX - camera->x) / camera->zoom + camera->viewMarginX));
    result->set_y(runtime::toInt32((gameY - camera->y) / camera->zoom + camera->viewMarginY));
    return result;
}

runtime::Ref<math::FinPoint> FinPointer::getWorldPosition(FinCamera* camera, runtime::Ref<math::FinPoint> result) const {
    if (!camera) camera = FinG::camera.get();
    result = getViewPosition(camera, std::move(result));
    if (!camera || !camera->scroll) return result;
    result->set_x(result->x + camera->scroll->x);
    result->set_y(result->y + camera->scroll->y);
    camera->scroll->releaseIfWeak();
    return result;
}

void FinPointer::setRawPositionUnsafe(double x, double y) {
    const math::FinPoint& scale = *FinG::scaleMode->scale;
    _rawX = x / scale.x;
    _rawY = y / scale.y;
    updatePositions();
}

void FinPointer::updatePositions() {
    math::FinPoint& point = *_cachedPoint;
    getGamePosition(_cachedPoint);
    gameX = runtime::toInt32(point.x);
    gameY = runtime::toInt32(point.y);
    getViewPosition(FinG::camera.get(), _cachedPoint);
    viewX = runtime::toInt32(point.x);
    viewY = runtime::toInt32(point.y);
    getWorldPosition(FinG::camera.get(), _cachedPoint);
    x = runtime::toInt32(point.x);
    y = runtime::toInt32(point.y);
}

}  // namespace finch::input

RUNTIME_REGISTER_CLASS(finch::input::FinPointer, "finch.input.FinPointer", runtime::Object) {
    using finch::input::FinPointer;
    using finch::math::FinPoint;
    using runtime::Args;
    using runtime::Ref;
    using runtime::Value;
    c.field("x", &FinPointer::x).field("y", &FinPointer::y);
    c.field("viewX", &FinPointer::viewX).field("viewY", &FinPointer::viewY);
    c.field("gameX", &FinPointer::gameX).field("gameY", &FinPointer::gameY);
    c.field("_rawX", &FinPointer::_rawX).field("_rawY", &FinPointer::_rawY);
    c.method("getGamePosition", 1, [](FinPointer& p, Args a) {
        return Value(p.getGamePosition(runtime::argOr<Ref<FinPoint>>(a, 0, nullptr)));
    });
    c.method("getViewPosition", 2, [](FinPointer& p, Args a) {
        return Value(p.getViewPosition(runtime::argOr<Ref<finch::FinCamera>>(a, 0, nullptr).get(),
                                       runtime::argOr<Ref<FinPoint>>(a, 1, nullptr)));
    });
    c.method("getWorldPosition", 2, [](FinPointer& p, Args a) {
        return Value(p.getWorldPosition(runtime::argOr<Ref<finch::FinCamera>>(a, 0, nullptr).get(),
                                        runtime::argOr<Ref<FinPoint>>(a, 1, nullptr)));
    });
    c.method("setRawPositionUnsafe", &FinPointer::setRawPositionUnsafe).method("updatePositions", &FinPointer::updatePositions);
    c.staticField("_cachedPoint", &FinPointer::_cachedPoint);
}

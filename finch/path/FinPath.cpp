#include "finch/path/FinPath.h"

#include <cmath>
#include <numbers>

#include "finch/FinObject.h"
#include "finch/FinSprite.h"
#include "finch/path/_FinPath/AnchorTools.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace finch::path {

using math::FinPoint;

FinPath::FinPath(const runtime::Ref<runtime::Array>& list)
    : FinTypedBasePath(runtime::make<runtime::Array>(list ? list->items : std::vector<runtime::Value>()), nullptr,
                       true) {
    set_active(false);
    runtime::Weak<FinPath> weak(this);
    onEndReached->add(util::_FinSignal::FinSignal1::Listener([weak](runtime::Value) {
        if (runtime::Ref<FinPath> path = weak.lock()) {
            if (path->onComplete) path->onComplete(path.get());
        }
    }));
}

FinObject* FinPath::get_object() const { return dynamic_cast<FinObject*>(target.get()); }

FinTypedBasePath* FinPath::restart() {
    FinTypedBasePath::restart();
    set_active(nodeCount() > 0);
    return this;
}

void FinPath::advance() {
    FinObject* object = get_object();
    const runtime::Ref<FinPoint> reached = object ? nodeAt(nextIndex) : nullptr;
    if (reached) {
        runtime::Ref<FinObject> hold(object);
        const FinPoint& node = *reached;
        if (axes == X || axes == XY) {
            object->set_x(node.x);
            switch (centerMode.kind) {
                case FinPathAnchorKind::CENTER: object->set_x(object->x - object->get_width() * 0.5); break;
                case FinPathAnchorKind::ORIGIN:
                    if (auto* sprite = dynamic_cast<FinSprite*>(object)) object->set_x(object->x - sprite->origin->x);
                    break;
                case FinPathAnchorKind::CUSTOM:
                    if (centerMode.offset) object->set_x(object->x - centerMode.offset->x);
                    break;
                default: break;
            }
        }
        if (axes == Y || axes == XY) {
            object->set_y(node.y);
            switch (centerMode.kind) {
                case FinPathAnchorKind::CENTER: object->set_y(object->y - object->get_height() * 0.5); break;
                case FinPathAnchorKind::ORIGIN:
                    if (auto* sprite = dynamic_cast<FinSprite*>(object)) object->set_y(object->y - sprite->origin->y);
                    break;
                case FinPathAnchorKind::CUSTOM:
                    if (centerMode.offset) object->set_y(object->y - centerMode.offset->y);
                    break;
                default: break;
            }
        }
    }
    FinTypedBasePath::advance();
}

bool FinPath::isTargetAtNext(double elapsed) {
    const runtime::Ref<FinPoint> next = requiredNode(nextIndex);
    const FinPoint& node = *next;
    runtime::Ref<FinPoint> anchor = FinPoint::fromPool(0, 0);
    computeCenter(anchor);
    const double dx = node.x - anchor->x;
    const double dy = node.y - anchor->y;
    anchor->put();
    const double step = elapsed * speed;
    if (axes == X) return std::abs(dx) < step;
    if (axes == Y) return std::abs(dy) < step;
    return std::sqrt(dx * dx + dy * dy) < step;
}

void FinPath::updateTarget(double elapsed) {
    FinObject* object = get_object();
    if (!object) return;
    if (_firstUpdate) {
        if (immovable) {
            _wasObjectImmovable = object->immovable;
            object->set_immovable(true);
        }
        _firstUpdate = false;
    }
    if (speed == 0) return;
    computeCenter(_point);
    const runtime::Ref<FinPoint> next = requiredNode(nextIndex);
    const FinPoint& node = *next;
    if (std::abs(_point->x - node.x) <= 1e-7 && std::abs(_point->y - node.y) <= 1e-7) {
        object->velocity->set(0, 0);
    } else {
        calculateVelocity(node, axes == X, axes == Y);
    }
    if (autoRotate) {
        object->angularVelocity = 0;
        object->angularAcceleration = 0;
        object->set_angle(angleOffset + angle);
    }
}

void FinPath::calculateVelocity(const FinPoint& node, bool horizontalOnly, bool verticalOnly) {
    FinObject* object = get_object();
    if (!object) return;
    const FinPoint& p = *_point;
    FinPoint& v = *object->velocity;
    if (horizontalOnly || p.y == node.y) {
        v.set_x(node.x > p.x ? speed : -speed);
        angle = v.x < 0 ? 180 : 0;
        if (!horizontalOnly) v.set_y(0);
    } else if (verticalOnly || p.x == node.x) {
        v.set_y(node.y > p.y ? speed : -speed);
        angle = v.y < 0 ? -90 : 90;
        if (!verticalOnly) v.set_x(0);
    } else {
        v.set(node.x - p.x, node.y - p.y);
        if (!(std::abs(v.x) < 1e-7 && std::abs(v.y) < 1e-7)) {
            const double a = std::atan2(v.y, v.x);
            v.set(std::cos(a) * speed, std::sin(a) * speed);
        }
        angle = std::atan2(v.y, v.x) * 180 / std::numbers::pi;
    }
}

runtime::Ref<FinPoint> FinPath::computeCenter(runtime::Ref<FinPoint> point) {
    FinObject* object = get_object();
    if (!object) {
        if (!point) point = FinPoint::fromPool(0, 0);
        return point;
    }
    return _FinPath::AnchorTools::computeAnchor(centerMode, *object, std::move(point));
}

}  // namespace finch::path

RUNTIME_REGISTER_CLASS(finch::path::FinPath, "finch.path.FinPath", finch::path::FinTypedBasePath) {
    using finch::math::FinPoint;
    using finch::path::FinPath;
    using finch::path::FinPathAnchorMode;
    using runtime::Args;
    using runtime::Value;
    c.field("speed", &FinPath::speed).field("angle", &FinPath::angle).field("angleOffset", &FinPath::angleOffset);
    c.field("immovable", &FinPath::immovable);
    c.field("centerMode", [](FinPath& p) { return p.centerMode.toValue(); },
            [](FinPath& p, const Value& v) { p.centerMode = FinPathAnchorMode::fromValue(v); });
    c.field("autoRotate", &FinPath::autoRotate).field("onComplete", &FinPath::onComplete).field("axes", &FinPath::axes);
    c.field("_wasObjectImmovable", &FinPath::_wasObjectImmovable).field("_firstUpdate", &FinPath::_firstUpdate);
    c.property("object", &FinPath::get_object, nullptr);
    c.method("get_object", &FinPath::get_object);
    c.method("computeCenter", &FinPath::computeCenter, runtime::mayBeNull<0>);
    c.method("restart", &FinPath::restart).method("advance", &FinPath::advance);
    c.method("updateTarget", &FinPath::updateTarget).method("isTargetAtNext", &FinPath::isTargetAtNext);
    c.method("calculateVelocity", 3, [](FinPath& p, Args a) -> Value {
        p.calculateVelocity(*runtime::arg<runtime::Ref<FinPoint>>(a, 0), runtime::argOr(a, 1, false),
                            runtime::argOr(a, 2, false));
        return Value();
    });
    c.staticField("_point", &FinPath::_point);
    c.constructor(
        [](Args a) { return runtime::make<FinPath>(runtime::argOr<runtime::Ref<runtime::Array>>(a, 0, nullptr)); });
}

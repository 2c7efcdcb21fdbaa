#include "finch/FinObject.h"

#include <cmath>

#include "finch/FinCamera.h"
#include "finch/math/FinVelocity.h"
#include "finch/path/FinPath.h"
#include "finch/util/FinDestroyUtil.h"
#include "finch/util/FinStringUtil.h"
#include "finch/util/LabelValuePair.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace finch {

using math::FinPoint;
using math::FinVelocity;

FinObject::FinObject(Deferred)
    : moves(defaultMoves), _point(FinPoint::fromPool(0, 0)), _rect(math::FinRect::fromPool(0, 0, 0, 0)) {}

FinObject::FinObject(double x, double y, double width, double height) : FinObject(Deferred{}) {
    construct_(x, y, width, height);
}

void FinObject::construct_(double nx, double ny, double nwidth, double nheight) {
    set_x(nx);
    set_y(ny);
    set_width(nwidth);
    set_height(nheight);
    initVars();
}

FinObject::~FinObject() = default;

void FinObject::initVars() {
    finchType = 1;
    last = FinPoint::fromPool(x, y);
    scrollFactor = FinPoint::fromPool(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    velocity = FinPoint::fromPool(0, 0);
    acceleration = FinPoint::fromPool(0, 0);
    drag = FinPoint::fromPool(0, 0);
    maxVelocity = FinPoint::fromPool(10000, 10000);
}

void FinObject::update(double elapsed) {
    last->set(x, y);
    if (path && path->active) path->update(elapsed);
    if (moves) updateMotion(elapsed);
    wasTouching = touching;
    touching = NONE;
}

void FinObject::updateMotion(double elapsed) {
    double old = angularVelocity;
    double h = (FinVelocity::computeVelocity(old, angularAcceleration, angularDrag, maxAngular, elapsed) - old) * 0.5;
    angularVelocity = old + h;
    set_angle(angle + angularVelocity * elapsed);
    angularVelocity = angularVelocity + h;

    FinPoint& v = *velocity;
    old = v.x;
    h = (FinVelocity::computeVelocity(old, acceleration->x, drag->x, maxVelocity->x, elapsed) - old) * 0.5;
    v.set_x(old + h);
    double m = v.x;
    v.set_x(m + h);
    set_x(x + m * elapsed);

    old = v.y;
    h = (FinVelocity::computeVelocity(old, acceleration->y, drag->y, maxVelocity->y, elapsed) - old) * 0.5;
    v.set_y(old + h);
    m = v.y;
    v.set_y(m + h);
    set_y(y + m * elapsed);
}

void FinObject::destroy() {
    FinBasic::destroy();
    velocity = util::FinDestroyUtil::put(velocity);
    acceleration = util::FinDestroyUtil::put(acceleration);
    drag = util::FinDestroyUtil::put(drag);
    maxVelocity = util::FinDestroyUtil::put(maxVelocity);
    scrollFactor = util::FinDestroyUtil::put(scrollFactor);
    last = util::FinDestroyUtil::put(last);
    _point = util::FinDestroyUtil::put(_point);
    _rect = util::FinDestroyUtil::put(_rect);
}

runtime::Ref<FinPoint> FinObject::getPosition(runtime::Ref<FinPoint> result) {
    if (!result) result = FinPoint::fromPool(0, 0);
    result->set(x, y);
    return result;
}

runtime::Ref<FinPoint> FinObject::getScreenPosition(runtime::Ref<FinPoint> result, FinCamera* camera) {
    if (!result) result = FinPoint::fromPool(0, 0);
    runtime::Ref<FinCamera> cam(camera);
    if (!cam) cam = getDefaultCamera();
    result->set_x(x);
    result->set_y(y);
    if (pixelPerfectPosition) {
        result->set_x(runtime::toInt32(std::floor(result->x)));
        result->set_y(runtime::toInt32(std::floor(result->y)));
    }
    if (cam) {
        result->set_x(result->x - scrollFactor->x * cam->scroll->x);
        result->set_y(result->y - scrollFactor->y * cam->scroll->y);
    }
    return result;
}

bool FinObject::isPixelPerfectRender(FinCamera* camera) {
    if (pixelPerfectRender) return *pixelPerfectRender;
    runtime::Ref<FinCamera> cam(camera);
    if (!cam) cam = getDefaultCamera();
    return cam && cam->pixelPerfectRender;
}

runtime::Ref<FinPoint> FinObject::getMidpoint(runtime::Ref<FinPoint> point) {
    if (!point) point = FinPoint::fromPool(0, 0);
    point->set(x + get_width() * 0.5, y + get_height() * 0.5);
    return point;
}

bool FinObject::overlapsPoint(FinPoint& point, bool inScreenSpace, FinCamera* camera) {
    if (!inScreenSpace) {
        return point.x >= x && point.x < x + get_width() && point.y >= y && point.y < y + get_height();
    }
    runtime::Ref<FinCamera> cam(camera);
    if (!cam) cam = getDefaultCamera();
    const double xPos = point.x - (cam ? cam->scroll->x : 0);
    const double yPos = point.y - (cam ? cam->scroll->y : 0);
    getScreenPosition(_point, cam.get());
    point.releaseIfWeak();
    return xPos >= _point->x && xPos < _point->x + get_width() && yPos >= _point->y && yPos < _point->y + get_height();
}

void FinObject::reset(double nx, double ny) {
    touching = NONE;
    wasTouching = NONE;
    setPosition(nx, ny);
    last->set(x, y);
    velocity->set(0, 0);
    revive();
}

std::string FinObject::toString() {
    auto pair = [](const char* label, runtime::Value value) {
        runtime::Ref<util::LabelValuePair> p = util::LabelValuePair::_pool->get();
        p->label = label;
        p->value = std::move(value);
        return p;
    };
    return util::FinStringUtil::getDebugString({pair("x", runtime::Value(x)), pair("y", runtime::Value(y)),
                                                pair("w", runtime::Value(get_width())), pair("h", runtime::Value(get_height())),
                                                pair("visible", runtime::Value(visible)), pair("velocity", runtime::Value(velocity))});
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinObject, "finch.FinObject", finch::FinBasic) {
    using finch::FinObject;
    using finch::math::FinPoint;
    using runtime::Args;
    using runtime::Value;
    c.field("x", &FinObject::x).property("x", nullptr, &FinObject::set_x);
    c.field("y", &FinObject::y).property("y", nullptr, &FinObject::set_y);
    c.field("width", &FinObject::width).property("width", &FinObject::get_width, &FinObject::set_width);
    c.field("height", &FinObject::height).property("height", &FinObject::get_height, &FinObject::set_height);
    c.field("pixelPerfectRender", &FinObject::pixelPerfectRender);
    c.field("pixelPerfectPosition", &FinObject::pixelPerfectPosition);
    c.field("angle", &FinObject::angle).property("angle", nullptr, &FinObject::set_angle);
    c.field("moves", &FinObject::moves).property("moves", nullptr, &FinObject::set_moves);
    c.field("immovable", &FinObject::immovable).property("immovable", nullptr, &FinObject::set_immovable);
    c.field("scrollFactor", &FinObject::scrollFactor).field("velocity", &FinObject::velocity);
    c.field("acceleration", &FinObject::acceleration).field("drag", &FinObject::drag);
    c.field("maxVelocity", &FinObject::maxVelocity).field("last", &FinObject::last);
    c.field("elasticity", &FinObject::elasticity).field("angularVelocity", &FinObject::angularVelocity);
    c.field("angularAcceleration", &FinObject::angularAcceleration).field("angularDrag", &FinObject::angularDrag);
    c.field("maxAngular", &FinObject::maxAngular);
    c.field("touching", &FinObject::touching).field("wasTouching", &FinObject::wasTouching);
    c.field("allowCollisions", &FinObject::allowCollisions)
        .property("allowCollisions", nullptr, &FinObject::set_allowCollisions);
    c.field("path", &FinObject::path);
    c.field("_point", &FinObject::_point).field("_rect", &FinObject::_rect);
    c.property("solid", &FinObject::get_solid, &FinObject::set_solid);
    c.method("initVars", &FinObject::initVars).method("updateMotion", &FinObject::updateMotion);
    c.method("getPosition", &FinObject::getPosition, runtime::mayBeNull<0>)
        .method("getMidpoint", &FinObject::getMidpoint, runtime::mayBeNull<0>);
    c.method("getScreenPosition", 2, [](FinObject& o, Args a) -> Value {
        return Value(o.getScreenPosition(runtime::argOr<runtime::Ref<FinPoint>>(a, 0, nullptr),
                                         runtime::argOr<runtime::Ref<finch::FinCamera>>(a, 1, nullptr).get()));
    });
    c.method("isPixelPerfectRender", 1, [](FinObject& o, Args a) -> Value {
        return Value(o.isPixelPerfectRender(runtime::argOr<runtime::Ref<finch::FinCamera>>(a, 0, nullptr).get()));
    });
    c.method("overlapsPoint", 3, [](FinObject& o, Args a) -> Value {
        return Value(o.overlapsPoint(*runtime::arg<runtime::Ref<FinPoint>>(a, 0), runtime::argOr(a, 1, false),
                                     runtime::argOr<runtime::Ref<finch::FinCamera>>(a, 2, nullptr).get()));
    });
    c.method("reset", &FinObject::reset);
    c.method("setPosition", 2, [](FinObject& o, Args a) -> Value {
        o.setPosition(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0));
        return Value();
    });
    c.method("setSize", &FinObject::setSize);
    c.method("set_x", &FinObject::set_x).method("set_y", &FinObject::set_y);
    c.method("set_width", &FinObject::set_width).method("set_height", &FinObject::set_height);
    c.method("get_width", &FinObject::get_width).method("get_height", &FinObject::get_height);
    c.method("set_solid", &FinObject::set_solid).method("set_angle", &FinObject::set_angle);
    c.method("set_moves", &FinObject::set_moves).method("set_immovable", &FinObject::set_immovable);
    c.method("set_allowCollisions", &FinObject::set_allowCollisions).method("toString", &FinObject::toString);
    c.staticField("defaultMoves", &FinObject::defaultMoves);
    c.staticField("defaultPixelPerfectPosition", &FinObject::defaultPixelPerfectPosition);
    c.constructor([](Args a) {
        return runtime::make<FinObject>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                        runtime::argOr(a, 3, 0.0));
    });
}

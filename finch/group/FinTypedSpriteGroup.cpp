#include "finch/group/FinTypedSpriteGroup.h"

#include <cmath>
#include <limits>
#include <utility>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/math/FinCallbackPoint.h"
#include "finch/path/FinPath.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "runtime/ValueConversions.h"

namespace finch::group {

using math::FinCallbackPoint;
using math::FinPoint;
using math::FinRect;
using runtime::Ref;

namespace {

// A NaN on either side counts as a change.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }

}  // namespace

FinTypedSpriteGroup::FinTypedSpriteGroup(double nx, double ny, int32_t maxSize) : FinSprite(Deferred{}) {
    // The members' group comes first: the setters the construction runs find it empty.
    initGroup(maxSize);
    construct_(nx, ny, 0, 0);
    finishConstruction_(runtime::Value());
}

FinTypedSpriteGroup::~FinTypedSpriteGroup() = default;

// GCC's release build follows the weak links copied into the callbacks and takes the shared
// link count for a freed one; the count keeps it alive.
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
void FinTypedSpriteGroup::initVars() {
    finchType = 4;
    const runtime::Weak<FinTypedSpriteGroup> weak(this);
    auto callback = [weak](void (FinTypedSpriteGroup::*report)(FinPoint*)) {
        return FinCallbackPoint::Callback([weak, report](math::FinBasePoint* point) {
            if (Ref<FinTypedSpriteGroup> self = weak.lock()) (self.get()->*report)(point);
        });
    };
    offset = runtime::make<FinCallbackPoint>(callback(&FinTypedSpriteGroup::offsetCallback));
    origin = runtime::make<FinCallbackPoint>(callback(&FinTypedSpriteGroup::originCallback));
    scale = runtime::make<FinCallbackPoint>(callback(&FinTypedSpriteGroup::scaleCallback));
    scrollFactor = runtime::make<FinCallbackPoint>(callback(&FinTypedSpriteGroup::scrollFactorCallback));
    scale->set_x(1);
    scale->set_y(1);
    scrollFactor->set_x(1);
    scrollFactor->set_y(1);
    velocity = FinPoint::fromPool(0, 0);
    acceleration = FinPoint::fromPool(0, 0);
    drag = FinPoint::fromPool(0, 0);
    maxVelocity = FinPoint::fromPool(10000, 10000);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void FinTypedSpriteGroup::multiTransformChildren(const std::vector<Transform<double>>& functions,
                                                 const std::vector<double>& values) {
    if (_skipTransformChildren || !group || !group->members) return;
    if (functions.size() > values.size()) return;
    for (size_t i = 0; group->members && i < group->members->size(); ++i) {
        auto* sprite = dynamic_cast<FinSprite*>((*group->members)[i].get());
        if (!sprite || !sprite->exists) continue;
        Ref<FinSprite> hold(sprite);
        for (size_t f = 0; f < functions.size(); ++f) (this->*functions[f])(*sprite, values[f]);
    }
}

void FinTypedSpriteGroup::initGroup(int32_t maxSize) { set_group(runtime::make<FinTypedGroup>(maxSize)); }

void FinTypedSpriteGroup::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    FinSprite::followedLinks_(way, links);
    if (way == runtime::LinkWay::Down) links.add(group);
}

FinTypedGroup* FinTypedSpriteGroup::set_group(const Ref<FinTypedGroup>& value) {
    runtime::admitLink(this, value.get(), runtime::LinkKind::Unlisted,
                       "A sprite group cannot take as its group one that holds it, directly or through its members.");
    group = value;
    return value.get();
}

// ---- bounds

double FinTypedSpriteGroup::findMinX() { return group->length == 0 ? x : findMinXHelper(); }
double FinTypedSpriteGroup::findMaxX() { return group->length == 0 ? x : findMaxXHelper(); }
double FinTypedSpriteGroup::findMinY() { return group->length == 0 ? y : findMinYHelper(); }
double FinTypedSpriteGroup::findMaxY() { return group->length == 0 ? y : findMaxYHelper(); }

namespace {

// The extreme of `value(member)` over the sprite slots, nested sprite groups answering with
// their own bounds.
template <class Nested, class Plain, class Better>
double walkBounds(FinTypedGroup& group, double start, Nested nested, Plain plain, Better better) {
    double result = start;
    for (size_t i = 0; group.members && i < group.members->size(); ++i) {
        auto* sprite = dynamic_cast<FinSprite*>((*group.members)[i].get());
        if (!sprite) continue;
        // The type tag is a field a caller by name may write: it never decides the class alone.
        auto* nestedGroup = sprite->finchType == 4 ? dynamic_cast<FinTypedSpriteGroup*>(sprite) : nullptr;
        const double value = nestedGroup ? nested(*nestedGroup) : plain(*sprite);
        if (better(value, result)) result = value;
    }
    return result;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

double FinTypedSpriteGroup::findMaxXHelper() {
    return walkBounds(*group, -kInfinity, [](FinTypedSpriteGroup& g) { return g.findMaxX(); },
                      [](FinSprite& s) { return s.x + s.get_width(); }, [](double a, double b) { return a > b; });
}

double FinTypedSpriteGroup::findMinXHelper() {
    return walkBounds(*group, kInfinity, [](FinTypedSpriteGroup& g) { return g.findMinX(); },
                      [](FinSprite& s) { return s.x; }, [](double a, double b) { return a < b; });
}

double FinTypedSpriteGroup::findMaxYHelper() {
    return walkBounds(*group, -kInfinity, [](FinTypedSpriteGroup& g) { return g.findMaxY(); },
                      [](FinSprite& s) { return s.y + s.get_height(); }, [](double a, double b) { return a > b; });
}

double FinTypedSpriteGroup::findMinYHelper() {
    return walkBounds(*group, kInfinity, [](FinTypedSpriteGroup& g) { return g.findMinY(); },
                      [](FinSprite& s) { return s.y; }, [](double a, double b) { return a < b; });
}

double FinTypedSpriteGroup::get_width() { return group->length == 0 ? 0 : findMaxXHelper() - findMinXHelper(); }
double FinTypedSpriteGroup::get_height() { return group->length == 0 ? 0 : findMaxYHelper() - findMinYHelper(); }

// ---- life cycle

void FinTypedSpriteGroup::destroy() {
    offset = util::FinDestroyUtil::destroy(offset);
    origin = util::FinDestroyUtil::destroy(origin);
    scale = util::FinDestroyUtil::destroy(scale);
    scrollFactor = util::FinDestroyUtil::destroy(scrollFactor);
    group = util::FinDestroyUtil::destroy(group);
    FinSprite::destroy();
}

void FinTypedSpriteGroup::kill() {
    _skipTransformChildren = true;
    FinBasic::kill();
    _skipTransformChildren = false;
    group->kill();
}

void FinTypedSpriteGroup::revive() {
    _skipTransformChildren = true;
    FinBasic::revive();
    _skipTransformChildren = false;
    group->revive();
}

void FinTypedSpriteGroup::update(double elapsed) {
    group->update(elapsed);
    if (path && path->active) path->update(elapsed);
    if (moves) updateMotion(elapsed);
}

void FinTypedSpriteGroup::draw() { group->draw(); }

void FinTypedSpriteGroup::reset(double nx, double ny) {
    for (size_t i = 0; group->members && i < group->members->size(); ++i) {
        auto* sprite = dynamic_cast<FinSprite*>((*group->members)[i].get());
        if (!sprite) continue;
        Ref<FinSprite> hold(sprite);
        sprite->reset(nx + sprite->x - x, ny + sprite->y - y);
    }
    _skipTransformChildren = true;
    touching = NONE;
    wasTouching = NONE;
    set_x(nx);
    set_y(ny);
    velocity->set_x(0);
    velocity->set_y(0);
    FinBasic::revive();
    _skipTransformChildren = false;
}

void FinTypedSpriteGroup::setPosition(double nx, double ny) {
    multiTransformChildren({&FinTypedSpriteGroup::xTransform, &FinTypedSpriteGroup::yTransform}, {nx - x, ny - y});
    _skipTransformChildren = true;
    set_x(nx);
    set_y(ny);
    _skipTransformChildren = false;
}

// ---- queries

bool FinTypedSpriteGroup::isOnScreen(FinCamera* camera) {
    for (size_t i = 0; group && group->members && i < group->members->size(); ++i) {
        auto* sprite = dynamic_cast<FinSprite*>((*group->members)[i].get());
        if (sprite && sprite->exists && sprite->visible && sprite->isOnScreen(camera)) return true;
    }
    return false;
}

bool FinTypedSpriteGroup::overlapsPoint(FinPoint& point, bool inScreenSpace, FinCamera* camera) {
    for (size_t i = 0; group && group->members && i < group->members->size(); ++i) {
        auto* sprite = dynamic_cast<FinSprite*>((*group->members)[i].get());
        if (sprite && sprite->exists && sprite->visible && sprite->overlapsPoint(point, inScreenSpace, camera)) return true;
    }
    return false;
}

bool FinTypedSpriteGroup::pixelsOverlapPoint(FinPoint& point, int32_t mask, FinCamera* camera) {
    for (size_t i = 0; group && group->members && i < group->members->size(); ++i) {
        auto* sprite = dynamic_cast<FinSprite*>((*group->members)[i].get());
        if (sprite && sprite->exists && sprite->visible && sprite->pixelsOverlapPoint(point, mask, camera)) return true;
    }
    return false;
}

// ---- graphics: a sprite group has none of its own

FinSprite* FinTypedSpriteGroup::loadGraphic(const runtime::Value&, bool, int32_t, int32_t, bool, const Key&) { return this; }

FinSprite* FinTypedSpriteGroup::loadRotatedGraphic(const runtime::Value&, int32_t, int32_t, bool, bool, const Key&) {
    return this;
}

FinSprite* FinTypedSpriteGroup::makeGraphic(int32_t, int32_t, uint32_t, bool, const Key&) { return this; }

// ---- setters that pass the change on; members change before the group, so deltas are taken
// against the old value

double FinTypedSpriteGroup::set_x(double value) {
    if (exists && differs(x, value)) transformChildren<double>(&FinTypedSpriteGroup::xTransform, value - x);
    return x = value;
}

double FinTypedSpriteGroup::set_y(double value) {
    if (exists && differs(y, value)) transformChildren<double>(&FinTypedSpriteGroup::yTransform, value - y);
    return y = value;
}

double FinTypedSpriteGroup::set_angle(double value) {
    if (exists && differs(angle, value)) transformChildren<double>(&FinTypedSpriteGroup::angleTransform, value - angle);
    return angle = value;
}

double FinTypedSpriteGroup::set_width(double value) { return value; }
double FinTypedSpriteGroup::set_height(double value) { return value; }

double FinTypedSpriteGroup::set_alpha(double value) {
    if (value < 0) value = 0;
    if (value > 1) value = 1;
    if (exists) {
        const double old = alpha;
        const double factor = old > 0 ? value / old : 0;
        if (differs(value, old)) {
            if (directAlpha || old == 0) transformChildren<double>(&FinTypedSpriteGroup::directAlphaTransform, value);
            else transformChildren<double>(&FinTypedSpriteGroup::alphaTransform, factor);
        }
    }
    return alpha = value;
}

uint32_t FinTypedSpriteGroup::set_color(uint32_t value) {
    if (exists && color != value) transformChildren<uint32_t>(&FinTypedSpriteGroup::gColorTransform, value);
    return color = value;
}

std::optional<int32_t> FinTypedSpriteGroup::set_blend(std::optional<int32_t> value) {
    if (exists && blend != value) transformChildren<std::optional<int32_t>>(&FinTypedSpriteGroup::blendTransform, value);
    return blend = value;
}

FinRect* FinTypedSpriteGroup::set_clipRect(const Ref<FinRect>& rect) {
    if (exists) transformChildren<Ref<FinRect>>(&FinTypedSpriteGroup::clipRectTransform, rect);
    return FinSprite::set_clipRect(rect);
}

Ref<CameraList> FinTypedSpriteGroup::set_cameras(const Ref<CameraList>& value) {
    if (value != _cameras) transformChildren<Ref<CameraList>>(&FinTypedSpriteGroup::camerasTransform, value);
    return FinSprite::set_cameras(value);
}

bool FinTypedSpriteGroup::set_visible(bool value) {
    if (exists && visible != value) transformChildren<bool>(&FinTypedSpriteGroup::visibleTransform, value);
    return FinSprite::set_visible(value);
}

bool FinTypedSpriteGroup::set_active(bool value) {
    if (exists && active != value) transformChildren<bool>(&FinTypedSpriteGroup::activeTransform, value);
    return FinSprite::set_active(value);
}

bool FinTypedSpriteGroup::set_alive(bool value) {
    if (alive != value) transformChildren<bool>(&FinTypedSpriteGroup::aliveTransform, value);
    return FinSprite::set_alive(value);
}

bool FinTypedSpriteGroup::set_exists(bool value) {
    if (exists != value) transformChildren<bool>(&FinTypedSpriteGroup::existsTransform, value);
    return FinSprite::set_exists(value);
}

bool FinTypedSpriteGroup::set_solid(bool value) {
    if (exists && get_solid() != value) transformChildren<bool>(&FinTypedSpriteGroup::solidTransform, value);
    return FinSprite::set_solid(value);
}

bool FinTypedSpriteGroup::set_moves(bool value) {
    if (exists && moves != value) transformChildren<bool>(&FinTypedSpriteGroup::movesTransform, value);
    return moves = value;
}

bool FinTypedSpriteGroup::set_immovable(bool value) {
    if (exists && immovable != value) transformChildren<bool>(&FinTypedSpriteGroup::immovableTransform, value);
    return immovable = value;
}

// ---- transforms

void FinTypedSpriteGroup::xTransform(FinSprite& sprite, double dx) { sprite.set_x(sprite.x + dx); }
void FinTypedSpriteGroup::yTransform(FinSprite& sprite, double dy) { sprite.set_y(sprite.y + dy); }
void FinTypedSpriteGroup::angleTransform(FinSprite& sprite, double d) { sprite.set_angle(sprite.angle + d); }

void FinTypedSpriteGroup::alphaTransform(FinSprite& sprite, double factor) {
    if (sprite.alpha != 0 || factor == 0) sprite.set_alpha(sprite.alpha * factor);
    else sprite.set_alpha(1 / factor);
}

void FinTypedSpriteGroup::directAlphaTransform(FinSprite& sprite, double value) { sprite.set_alpha(value); }
void FinTypedSpriteGroup::gColorTransform(FinSprite& sprite, uint32_t value) { sprite.set_color(value); }
void FinTypedSpriteGroup::blendTransform(FinSprite& sprite, std::optional<int32_t> value) { sprite.set_blend(value); }
void FinTypedSpriteGroup::activeTransform(FinSprite& sprite, bool value) { sprite.set_active(value); }
void FinTypedSpriteGroup::aliveTransform(FinSprite& sprite, bool value) { sprite.set_alive(value); }
void FinTypedSpriteGroup::existsTransform(FinSprite& sprite, bool value) { sprite.set_exists(value); }
void FinTypedSpriteGroup::visibleTransform(FinSprite& sprite, bool value) { sprite.set_visible(value); }
void FinTypedSpriteGroup::solidTransform(FinSprite& sprite, bool value) { sprite.set_solid(value); }
void FinTypedSpriteGroup::movesTransform(FinSprite& sprite, bool value) { sprite.set_moves(value); }
void FinTypedSpriteGroup::immovableTransform(FinSprite& sprite, bool value) { sprite.set_immovable(value); }

void FinTypedSpriteGroup::camerasTransform(FinSprite& sprite, Ref<CameraList> cameras) { sprite.set_cameras(cameras); }

void FinTypedSpriteGroup::clipRectTransform(FinSprite& sprite, Ref<FinRect> rect) {
    if (!rect) {
        sprite.set_clipRect(nullptr);
        return;
    }
    sprite.set_clipRect(FinRect::fromPool(rect->x - sprite.x + x, rect->y - sprite.y + y, rect->width, rect->height));
}

void FinTypedSpriteGroup::offsetTransform(FinSprite& sprite, FinPoint* value) { sprite.offset->copyFromPoint(*value); }

void FinTypedSpriteGroup::originTransform(FinSprite& sprite, FinPoint*) {
    sprite.origin->set_x(x + origin->x - sprite.x);
    sprite.origin->set_y(y + origin->y - sprite.y);
}

void FinTypedSpriteGroup::scaleTransform(FinSprite& sprite, FinPoint* value) { sprite.scale->copyFromPoint(*value); }

void FinTypedSpriteGroup::scrollFactorTransform(FinSprite& sprite, FinPoint* value) {
    sprite.scrollFactor->copyFromPoint(*value);
}

void FinTypedSpriteGroup::offsetCallback(FinPoint* point) {
    transformChildren<FinPoint*>(&FinTypedSpriteGroup::offsetTransform, point);
}
void FinTypedSpriteGroup::originCallback(FinPoint* point) {
    transformChildren<FinPoint*>(&FinTypedSpriteGroup::originTransform, point);
}
void FinTypedSpriteGroup::scaleCallback(FinPoint* point) {
    transformChildren<FinPoint*>(&FinTypedSpriteGroup::scaleTransform, point);
}
void FinTypedSpriteGroup::scrollFactorCallback(FinPoint* point) {
    transformChildren<FinPoint*>(&FinTypedSpriteGroup::scrollFactorTransform, point);
}

}  // namespace finch::group

RUNTIME_REGISTER_CLASS(finch::group::FinTypedSpriteGroup, "finch.group.FinTypedSpriteGroup", finch::FinSprite) {
    using finch::FinSprite;
    using finch::group::FinTypedGroup;
    using finch::group::FinTypedSpriteGroup;
    using finch::math::FinPoint;
    using finch::math::FinRect;
    using runtime::Args;
    using runtime::Value;
    // Written only through set_group, which refuses a group that holds this one.
    c.field(
         "group", [](FinTypedSpriteGroup& g) { return runtime::toValue(g.group); },
         [](FinTypedSpriteGroup& g, const Value& v) { g.set_group(runtime::fromValue<runtime::Ref<FinTypedGroup>>(v)); })
        .property("group", nullptr, &FinTypedSpriteGroup::set_group);
    c.field("directAlpha", &FinTypedSpriteGroup::directAlpha);
    c.field("_skipTransformChildren", &FinTypedSpriteGroup::_skipTransformChildren);
    c.method("set_group", &FinTypedSpriteGroup::set_group, runtime::mayBeNull<0>)
        .method("initGroup", &FinTypedSpriteGroup::initGroup);
    c.method("findMinX", &FinTypedSpriteGroup::findMinX).method("findMaxX", &FinTypedSpriteGroup::findMaxX);
    c.method("findMinY", &FinTypedSpriteGroup::findMinY).method("findMaxY", &FinTypedSpriteGroup::findMaxY);
    c.method("findMinXHelper", &FinTypedSpriteGroup::findMinXHelper);
    c.method("findMaxXHelper", &FinTypedSpriteGroup::findMaxXHelper);
    c.method("findMinYHelper", &FinTypedSpriteGroup::findMinYHelper);
    c.method("findMaxYHelper", &FinTypedSpriteGroup::findMaxYHelper);
    c.method("get_width", &FinTypedSpriteGroup::get_width).method("get_height", &FinTypedSpriteGroup::get_height);
    c.method("kill", &FinTypedSpriteGroup::kill).method("revive", &FinTypedSpriteGroup::revive);
    c.method("update", &FinTypedSpriteGroup::update).method("draw", &FinTypedSpriteGroup::draw);
    c.method("destroy", &FinTypedSpriteGroup::destroy).method("reset", &FinTypedSpriteGroup::reset);
    c.method("setPosition", 2, [](FinTypedSpriteGroup& g, Args a) -> Value {
        g.setPosition(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0));
        return Value();
    });
    c.method("isOnScreen", 1, [](FinTypedSpriteGroup& g, Args a) -> Value {
        return Value(g.isOnScreen(runtime::argOr<runtime::Ref<finch::FinCamera>>(a, 0, nullptr).get()));
    });
    c.method("overlapsPoint", 3, [](FinTypedSpriteGroup& g, Args a) -> Value {
        return Value(g.overlapsPoint(*runtime::arg<runtime::Ref<FinPoint>>(a, 0), runtime::argOr(a, 1, false),
                                     runtime::argOr<runtime::Ref<finch::FinCamera>>(a, 2, nullptr).get()));
    });
    c.method("pixelsOverlapPoint", 3, [](FinTypedSpriteGroup& g, Args a) -> Value {
        return Value(g.pixelsOverlapPoint(*runtime::arg<runtime::Ref<FinPoint>>(a, 0), runtime::argOr(a, 1, 0xFF),
                                          runtime::argOr<runtime::Ref<finch::FinCamera>>(a, 2, nullptr).get()));
    });
    c.method("set_x", &FinTypedSpriteGroup::set_x).method("set_y", &FinTypedSpriteGroup::set_y);
    c.method("set_angle", &FinTypedSpriteGroup::set_angle).method("set_alpha", &FinTypedSpriteGroup::set_alpha);
    c.method("set_color", &FinTypedSpriteGroup::set_color).method("set_blend", &FinTypedSpriteGroup::set_blend);
    c.method("set_clipRect", &FinTypedSpriteGroup::set_clipRect, runtime::mayBeNull<0>)
        .method("set_cameras", &FinTypedSpriteGroup::set_cameras, runtime::mayBeNull<0>);
    c.method("set_visible", &FinTypedSpriteGroup::set_visible).method("set_active", &FinTypedSpriteGroup::set_active);
    c.method("set_alive", &FinTypedSpriteGroup::set_alive).method("set_exists", &FinTypedSpriteGroup::set_exists);
    c.method("set_solid", &FinTypedSpriteGroup::set_solid).method("set_moves", &FinTypedSpriteGroup::set_moves);
    c.method("set_immovable", &FinTypedSpriteGroup::set_immovable);
    c.inherits({"initVars", "set_width", "set_height", "loadGraphic", "loadRotatedGraphic", "makeGraphic", "resetHelpers",
                 "updateColorTransform", "calcFrame", "get_pixels", "set_pixels", "set_frame", "set_frames"});

    // The transforms by name, each (member, value).
    // The arguments hold the sprite for the call.
    const auto on = [](Args a) -> FinSprite& { return *runtime::arg<runtime::Ref<FinSprite>>(a, 0); };
    const std::pair<const char*, void (FinTypedSpriteGroup::*)(FinSprite&, double)> floats[] = {
        {"xTransform", &FinTypedSpriteGroup::xTransform},         {"yTransform", &FinTypedSpriteGroup::yTransform},
        {"angleTransform", &FinTypedSpriteGroup::angleTransform}, {"alphaTransform", &FinTypedSpriteGroup::alphaTransform},
        {"directAlphaTransform", &FinTypedSpriteGroup::directAlphaTransform}};
    for (const auto& [name, transform] : floats) {
        c.method(name, 2, [on, function = transform](FinTypedSpriteGroup& g, Args a) -> Value {
            (g.*function)(on(a), runtime::arg<double>(a, 1));
            return Value();
        });
    }
    const std::pair<const char*, void (FinTypedSpriteGroup::*)(FinSprite&, bool)> flags[] = {
        {"activeTransform", &FinTypedSpriteGroup::activeTransform},   {"aliveTransform", &FinTypedSpriteGroup::aliveTransform},
        {"existsTransform", &FinTypedSpriteGroup::existsTransform},   {"visibleTransform", &FinTypedSpriteGroup::visibleTransform},
        {"solidTransform", &FinTypedSpriteGroup::solidTransform},     {"movesTransform", &FinTypedSpriteGroup::movesTransform},
        {"immovableTransform", &FinTypedSpriteGroup::immovableTransform}};
    for (const auto& [name, transform] : flags) {
        c.method(name, 2, [on, function = transform](FinTypedSpriteGroup& g, Args a) -> Value {
            (g.*function)(on(a), runtime::arg<bool>(a, 1));
            return Value();
        });
    }
    c.method("gColorTransform", 2, [on](FinTypedSpriteGroup& g, Args a) -> Value {
        g.gColorTransform(on(a), runtime::arg<uint32_t>(a, 1));
        return Value();
    });
    c.method("blendTransform", 2, [on](FinTypedSpriteGroup& g, Args a) -> Value {
        g.blendTransform(on(a), runtime::arg<std::optional<int32_t>>(a, 1));
        return Value();
    });
    c.method("camerasTransform", 2, [on](FinTypedSpriteGroup& g, Args a) -> Value {
        g.camerasTransform(on(a), runtime::argOr<runtime::Ref<finch::CameraList>>(a, 1, nullptr));
        return Value();
    });
    c.method("clipRectTransform", 2, [on](FinTypedSpriteGroup& g, Args a) -> Value {
        g.clipRectTransform(on(a), runtime::argOr<runtime::Ref<FinRect>>(a, 1, nullptr));
        return Value();
    });
    c.method("offsetTransform", 2, [](FinTypedSpriteGroup& g, Args a) -> Value {
        g.offsetTransform(*runtime::arg<runtime::Ref<FinSprite>>(a, 0),
                          runtime::arg<runtime::Ref<FinPoint>>(a, 1).get());
        return Value();
    });
    // The point is taken as the other transforms take theirs; the origin comes from the group's own.
    c.method("originTransform", 2, [](FinTypedSpriteGroup& g, Args a) -> Value {
        g.originTransform(*runtime::arg<runtime::Ref<FinSprite>>(a, 0),
                          runtime::argOr<runtime::Ref<FinPoint>>(a, 1, nullptr).get());
        return Value();
    });
    c.method("scaleTransform", 2, [](FinTypedSpriteGroup& g, Args a) -> Value {
        g.scaleTransform(*runtime::arg<runtime::Ref<FinSprite>>(a, 0),
                         runtime::arg<runtime::Ref<FinPoint>>(a, 1).get());
        return Value();
    });
    c.method("scrollFactorTransform", 2, [](FinTypedSpriteGroup& g, Args a) -> Value {
        g.scrollFactorTransform(*runtime::arg<runtime::Ref<FinSprite>>(a, 0),
                                runtime::arg<runtime::Ref<FinPoint>>(a, 1).get());
        return Value();
    });
    // What the group's four callback points report: the point passed on to every member.
    const std::pair<const char*, void (FinTypedSpriteGroup::*)(FinPoint*)> callbacks[] = {
        {"offsetCallback", &FinTypedSpriteGroup::offsetCallback},
        {"originCallback", &FinTypedSpriteGroup::originCallback},
        {"scaleCallback", &FinTypedSpriteGroup::scaleCallback},
        {"scrollFactorCallback", &FinTypedSpriteGroup::scrollFactorCallback}};
    for (const auto& callback : callbacks) {
        c.method(callback.first, 1, [report = callback.second](FinTypedSpriteGroup& g, Args a) -> Value {
            (g.*report)(runtime::arg<runtime::Ref<FinPoint>>(a, 0).get());
            return Value();
        });
    }
    // Reached by name, a transform is a function (member, value) called for every sprite slot.
    const auto byName = [](FinTypedSpriteGroup& g, Args a) -> Value {
        const Value function = runtime::arg<Value>(a, 0);
        if (g._skipTransformChildren || !g.group || !g.group->members || !function.isFunction()) return Value();
        for (size_t i = 0; g.group->members && i < g.group->members->size(); ++i) {
            runtime::Ref<FinSprite> sprite(dynamic_cast<FinSprite*>((*g.group->members)[i].get()));
            if (!sprite) continue;
            const Value args[] = {Value(sprite), runtime::arg<Value>(a, 1)};
            (*function.asFunction())(args);
        }
        return Value();
    };
    for (const char* name : {"transformChildren_Float", "transformChildren_Int", "transformChildren_Bool",
                             "transformChildren_heron_display_BlendMode", "transformChildren_finch_math_FinPoint",
                             "transformChildren_finch_math_FinRect", "transformChildren_Array_finch_FinCamera"}) {
        c.method(name, 2, byName);
    }
    c.method("multiTransformChildren_Float", 2, [](FinTypedSpriteGroup& g, Args a) -> Value {
        const Value functions = runtime::arg<Value>(a, 0);
        const Value values = runtime::arg<Value>(a, 1);
        if (g._skipTransformChildren || !g.group || !g.group->members || !functions.asArray() || !values.asArray()) {
            return Value();
        }
        const auto& fs = functions.asArray()->items;
        const auto& vs = values.asArray()->items;
        if (fs.size() > vs.size()) return Value();
        for (size_t i = 0; g.group->members && i < g.group->members->size(); ++i) {
            runtime::Ref<FinSprite> sprite(dynamic_cast<FinSprite*>((*g.group->members)[i].get()));
            if (!sprite || !sprite->exists) continue;
            for (size_t f = 0; f < fs.size(); ++f) {
                if (!fs[f].isFunction()) continue;
                const Value args[] = {Value(sprite), vs[f]};
                (*fs[f].asFunction())(args);
            }
        }
        return Value();
    });
    c.constructor([](Args a) {
        return runtime::make<FinTypedSpriteGroup>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0));
    });
}

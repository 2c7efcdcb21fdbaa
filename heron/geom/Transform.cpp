#include "heron/geom/Transform.h"

#include "runtime/ClassInfo.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace heron::geom {

Transform::Transform(runtime::WeakAs<TransformOwner> displayObject)
    : concatenatedColorTransform(runtime::make<ColorTransform>()),
      pixelBounds(runtime::make<Rectangle>()),
      __colorTransform(runtime::make<ColorTransform>()),
      __displayObject(std::move(displayObject)) {}

runtime::Ref<Matrix> Transform::get_matrix() const {
    // Without its owner there is no matrix to read.
    TransformOwner* owner = __displayObject.get();
    if (!__hasMatrix || !owner) return nullptr;
    return owner->__transform->clone();
}

runtime::Ref<Matrix> Transform::set_matrix(runtime::Ref<Matrix> value) {
    if (!value) {
        __hasMatrix = false;
        return value;
    }
    __hasMatrix = true;
    __hasMatrix3D = false;
    if (__displayObject) __setTransform(value->a, value->b, value->c, value->d, value->tx, value->ty);
    return value;
}

runtime::Ref<ColorTransform> Transform::get_colorTransform() const { return __colorTransform->__clone(); }

runtime::Ref<ColorTransform> Transform::set_colorTransform(const ColorTransform* value) {
    if (!value || __colorTransform->__equals(value, false)) return __colorTransform;
    __colorTransform->__copyFrom(*value);
    if (TransformOwner* owner = __displayObject.get()) {
        owner->set_alpha(value->alphaMultiplier);
        if (!owner->__renderDirty) {
            owner->__renderDirty = true;
            owner->__setParentRenderDirty();
        }
    }
    return __colorTransform;
}

void Transform::__setTransform(double a, double b, double c, double d, double tx, double ty) {
    TransformOwner* owner = __displayObject.get();
    if (!owner) return;
    Matrix& m = *owner->__transform;
    if (m.a == a && m.b == b && m.c == c && m.d == d && m.tx == tx && m.ty == ty) return;

    owner->__scaleX = b == 0 ? a : std::sqrt(a * a + b * b);
    owner->__scaleY = c == 0 ? d : std::sqrt(c * c + d * d);

    const double degreesPerRadian = 180.0 / std::numbers::pi;
    const double rotation = std::atan2(d, c) * degreesPerRadian - 90;
    if (rotation != owner->__rotation) {
        owner->__rotation = rotation;
        const double radians = (std::numbers::pi / 180.0) * rotation;
        owner->__rotationSine = std::sin(radians);
        owner->__rotationCosine = std::cos(radians);
    }
    m.setTo(a, b, c, d, tx, ty);
    owner->__setTransformDirty();
}

}  // namespace heron::geom

RUNTIME_REGISTER_CLASS(heron::geom::Transform, "heron.geom.Transform", runtime::Object) {
    using heron::geom::Transform;
    using heron::geom::TransformOwner;
    using runtime::Value;
    c.field("concatenatedColorTransform", &Transform::concatenatedColorTransform)
        .field("pixelBounds", &Transform::pixelBounds)
        .field("__colorTransform", &Transform::__colorTransform);
    c.field(
        "__displayObject", [](Transform& t) { return Value(t.__displayObject.object()); },
        [](Transform& t, const Value& v) { t.__displayObject = runtime::WeakAs<TransformOwner>::of(dynamic_cast<TransformOwner*>(v.asObject().get())); });
    c.field("__hasMatrix", &Transform::__hasMatrix).field("__hasMatrix3D", &Transform::__hasMatrix3D);
    c.property("matrix", &Transform::get_matrix, &Transform::set_matrix)
        .property("colorTransform", &Transform::get_colorTransform, &Transform::set_colorTransform);
    c.method("__setTransform", &Transform::__setTransform);
    c.constructor([](runtime::Args a) {
        return runtime::make<Transform>(
            runtime::WeakAs<TransformOwner>::of(dynamic_cast<TransformOwner*>(runtime::arg<Value>(a, 0).asObject().get())));
    });
}

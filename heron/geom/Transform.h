// The accessor through which code reads and replaces a display object's matrix and colour
// transform. Reads hand out copies; writes copy values in, update the object's cached scale and
// rotation and mark it dirty. A display object makes one on first use and keeps it for life.
#pragma once

#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace heron::geom {

// The display-object state that its transform accessor reads and writes. Display objects derive
// from it, so these members are the display object's own.
class TransformOwner {
public:
    virtual ~TransformOwner() = default;

    // Clamps to 0..1 and marks the object dirty when the value changes; answers the stored alpha.
    virtual double set_alpha(double value) = 0;
    virtual void __setParentRenderDirty() = 0;
    virtual void __setTransformDirty() = 0;

    // The local matrix.
    runtime::Ref<Matrix> __transform = runtime::make<Matrix>();
    double __scaleX = 1;
    double __scaleY = 1;
    // Degrees.
    double __rotation = 0;
    double __rotationSine = 0;
    double __rotationCosine = 1;
    bool __renderDirty = false;
};

class Transform : public runtime::Object {
    RUNTIME_CLASS(Transform);

    explicit Transform(runtime::WeakAs<TransformOwner> displayObject);

    // A copy of the owner's matrix, or null after a null matrix was assigned.
    [[nodiscard]] runtime::Ref<Matrix> get_matrix() const;
    runtime::Ref<Matrix> set_matrix(runtime::Ref<Matrix> value);
    // A copy of the owner's colour transform.
    [[nodiscard]] runtime::Ref<ColorTransform> get_colorTransform() const;
    // Answers the accessor's own colour transform; a null value is ignored.
    runtime::Ref<ColorTransform> set_colorTransform(const ColorTransform* value);
    void __setTransform(double a, double b, double c, double d, double tx, double ty);

    runtime::Ref<ColorTransform> concatenatedColorTransform;
    runtime::Ref<Rectangle> pixelBounds;
    runtime::Ref<ColorTransform> __colorTransform;
    // The owner keeps the accessor, but the accessor can be kept (or given another owner by name)
    // after its owner is gone: then it acts as one without an owner.
    runtime::WeakAs<TransformOwner> __displayObject;
    bool __hasMatrix = true;
    bool __hasMatrix3D = false;
};

}  // namespace heron::geom

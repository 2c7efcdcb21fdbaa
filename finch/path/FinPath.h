// A path for framework objects: steers its object at a fixed speed towards the next node by
// setting its velocity (optionally along one axis, optionally turning it to face its way), and
// snaps the object's anchor point onto each node it reaches. Created inactive; `restart` with
// nodes starts it.
#pragma once

#include <cstdint>
#include <optional>

#include "finch/path/FinPathAnchorMode.h"
#include "finch/path/FinTypedBasePath.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace finch {
class FinObject;
}

namespace finch::path {

class FinPath : public FinTypedBasePath {
    RUNTIME_CLASS(FinPath);

    // axes values.
    static constexpr int32_t X = 1;
    static constexpr int32_t Y = 16;
    static constexpr int32_t XY = 17;

    // Walks a copy of the node list (an empty list for null), which the path then holds as its own;
    // no target yet.
    explicit FinPath(const runtime::Ref<runtime::Array>& nodes = nullptr);

    FinTypedBasePath* restart() override;
    void advance() override;
    bool isTargetAtNext(double elapsed) override;
    void updateTarget(double elapsed) override;
    void calculateVelocity(const math::FinPoint& node, bool horizontalOnly, bool verticalOnly);
    runtime::Ref<math::FinPoint> computeCenter(runtime::Ref<math::FinPoint> point = nullptr);
    // The target when it is a framework object.
    [[nodiscard]] FinObject* get_object() const;

    double speed = 0;
    bool immovable = false;
    double angle = 0;
    FinPathAnchorMode centerMode;
    bool autoRotate = false;
    double angleOffset = 0;
    runtime::Function<void(FinPath*)> onComplete;
    int32_t axes = XY;
    runtime::Nullable<bool> _wasObjectImmovable;
    bool _firstUpdate = false;

    // Scratch anchor point shared by every path's steering.
    static runtime::Ref<math::FinPoint> _point;
};

inline runtime::Ref<math::FinPoint> FinPath::_point = math::FinPoint::fromPool(0, 0);

}  // namespace finch::path

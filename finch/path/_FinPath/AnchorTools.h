// Where an anchor mode puts the travelling point of an object, as an offset from its position or
// as a world point.
#pragma once

#include "finch/math/FinBasePoint.h"
#include "finch/path/FinPathAnchorMode.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch {
class FinObject;
}

namespace finch::path::_FinPath {

class AnchorTools : public runtime::Object {
    RUNTIME_CLASS(AnchorTools);
    AnchorTools() = delete;

    // Into `result`, or a new pooled point. A weak CUSTOM offset goes back to its pool.
    static runtime::Ref<math::FinPoint> computeAnchorOffset(const FinPathAnchorMode& anchor, FinObject& object,
                                                            runtime::Ref<math::FinPoint> result = nullptr);
    static runtime::Ref<math::FinPoint> computeAnchor(const FinPathAnchorMode& anchor, FinObject& object,
                                                      runtime::Ref<math::FinPoint> result = nullptr);
};

}  // namespace finch::path::_FinPath

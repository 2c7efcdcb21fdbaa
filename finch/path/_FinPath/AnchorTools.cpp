#include "finch/path/_FinPath/AnchorTools.h"

#include "finch/FinObject.h"
#include "finch/FinSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace finch::path::_FinPath {

using math::FinPoint;

runtime::Ref<FinPoint> AnchorTools::computeAnchorOffset(const FinPathAnchorMode& anchor, FinObject& object,
                                                        runtime::Ref<FinPoint> result) {
    if (result) result->set(0, 0);
    else result = FinPoint::fromPool(0, 0);
    switch (anchor.kind) {
        case FinPathAnchorKind::TOP_LEFT: break;
        case FinPathAnchorKind::CENTER: result->set(result->x + object.get_width() * 0.5, result->y + object.get_height() * 0.5); break;
        // A sprite's rotation origin; any other object anchors at its position.
        case FinPathAnchorKind::ORIGIN:
            if (auto* sprite = dynamic_cast<FinSprite*>(&object)) {
                result->set(result->x + sprite->origin->x, result->y + sprite->origin->y);
            }
            break;
        case FinPathAnchorKind::CUSTOM:
            if (anchor.offset) {
                result->set(result->x + anchor.offset->x, result->y + anchor.offset->y);
                anchor.offset->releaseIfWeak();
            }
            break;
    }
    return result;
}

runtime::Ref<FinPoint> AnchorTools::computeAnchor(const FinPathAnchorMode& anchor, FinObject& object, runtime::Ref<FinPoint> result) {
    result = computeAnchorOffset(anchor, object, std::move(result));
    result->set(object.x + result->x, object.y + result->y);
    return result;
}

}  // namespace finch::path::_FinPath

RUNTIME_REGISTER_CLASS(finch::path::_FinPath::AnchorTools, "finch.path._FinPath.AnchorTools", runtime::Object) {
    using finch::path::FinPathAnchorMode;
    using finch::path::_FinPath::AnchorTools;
    using runtime::Args;
    using runtime::Value;
    c.staticMethod("computeAnchorOffset", 3, [](Args a) -> Value {
        return Value(
            AnchorTools::computeAnchorOffset(FinPathAnchorMode::fromValue(runtime::arg<Value>(a, 0)),
                                             *runtime::arg<runtime::Ref<finch::FinObject>>(a, 1),
                                             runtime::argOr<runtime::Ref<finch::math::FinPoint>>(a, 2, nullptr)));
    });
    c.staticMethod("computeAnchor", 3, [](Args a) -> Value {
        return Value(AnchorTools::computeAnchor(FinPathAnchorMode::fromValue(runtime::arg<Value>(a, 0)),
                                                *runtime::arg<runtime::Ref<finch::FinObject>>(a, 1),
                                                runtime::argOr<runtime::Ref<finch::math::FinPoint>>(a, 2, nullptr)));
    });
}

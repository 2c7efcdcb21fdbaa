// A start box and an end box for a two-dimensional emitter setting (a particle's velocity, its
// scale). The four corners are points from the shared point pool, taken once when the setting is
// made and given back in `destroy`; `set` only changes their coordinates.
#pragma once

#include <optional>

#include "finch/math/FinPoint.h"
#include "finch/util/IFinDestroyable.h"
#include "finch/util/helpers/FinBounds.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::util::helpers {

class FinPointRangeBounds : public runtime::Object, public IFinDestroyable {
    RUNTIME_CLASS(FinPointRangeBounds);
    using Bounds = FinBounds<runtime::Ref<math::FinPoint>>;
    using O = std::optional<double>;

    explicit FinPointRangeBounds(double startMinX, O startMinY = {}, O startMaxX = {}, O startMaxY = {}, O endMinX = {},
                                 O endMinY = {}, O endMaxX = {}, O endMaxY = {});

    // An absent start minimum y copies the start minimum x; an absent start maximum y copies the
    // start minimum y; the end corners follow the rules of FinRangeBounds::set per axis.
    FinPointRangeBounds& set(double startMinX, O startMinY = {}, O startMaxX = {}, O startMaxY = {}, O endMinX = {},
                             O endMinY = {}, O endMaxX = {}, O endMaxY = {});
    // The corners go back to the pool and their fields become null; a second call returns nothing.
    void destroy() override;

    runtime::Ref<Bounds> start;
    runtime::Ref<Bounds> end;
    bool active = true;
};

}  // namespace finch::util::helpers

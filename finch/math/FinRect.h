// The framework's axis-aligned rectangle: frame regions, clip rectangles, camera and sprite
// bounds. Pooled like points: `fromPool` / `put`, and a weak rectangle goes back to the pool in
// the operation it is handed to.
#pragma once

#include "finch/math/FinBasePoint.h"
#include "finch/util/FinPool.h"
#include "finch/util/IFinPooled.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::math {

class FinRect : public runtime::Object, public util::IFinPooled {
    RUNTIME_CLASS(FinRect);

    explicit FinRect(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}

    [[nodiscard]] static runtime::Ref<FinRect> fromPool(double x = 0, double y = 0, double width = 0, double height = 0) {
        runtime::Ref<FinRect> r = _pool->get();
        r->set(x, y, width, height);
        r->_inPool = false;
        return r;
    }
    void put() override;
    void releaseIfWeak() {
        if (_weak) put();
    }
    void destroy() override {}

    FinRect* set(double nx, double ny, double nwidth, double nheight) {
        x = nx;
        y = ny;
        width = nwidth;
        height = nheight;
        return this;
    }

    // The overlap, (0, 0, 0, 0) when there is none; into `result`, or a new pooled rectangle.
    // A weak `rect` goes back to its pool once read.
    runtime::Ref<FinRect> intersection(FinRect& rect, runtime::Ref<FinRect> result = nullptr);
    FinRect* clipTo(FinRect& rect);
    // The bounds of this rectangle turned by `degrees` about `origin` (world coordinates relative
    // to x, y). A weak origin goes back to its pool.
    runtime::Ref<FinRect> getRotatedBounds(double degrees, runtime::Ref<FinBasePoint> origin = nullptr,
                                           runtime::Ref<FinRect> newRect = nullptr);
    // The steps of getRotatedBounds, for callers that keep the cosine and sine of an angle that
    // does not change. `wrapTurn` brings degrees into [0, 360] (0: no turn); `turnCosSin` gives
    // the cosine and sine of a wrapped turn; `turnedBoundsInto` writes the bounds turned by it
    // about (originX, originY) into `out`, which may be this rectangle.
    [[nodiscard]] static double wrapTurn(double degrees);
    static void turnCosSin(double turn, double& cos, double& sin);
    void turnedBoundsInto(double turn, double cos, double sin, double originX, double originY, FinRect& out) const;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool _weak = false;
    bool _inPool = false;

    static runtime::Ref<util::FinPool<FinRect>> _pool;
};

// Here rather than in FinRect.cpp: static objects of other files take from the pool while they
// are initialised.
inline runtime::Ref<util::FinPool<FinRect>> FinRect::_pool = runtime::make<util::FinPool<FinRect>>(
    util::FinPool<FinRect>::Constructor([] { return runtime::make<FinRect>(0, 0, 0, 0); }));

}  // namespace finch::math

// Compiled once, in FinRect.cpp, not in every file that includes this header.
extern template class finch::util::FinPool<finch::math::FinRect>;

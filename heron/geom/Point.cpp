#include "heron/geom/Point.h"

#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

namespace heron::geom {

runtime::Ref<wren::utils::ObjectPool<Point>> Point::__pool = runtime::make<wren::utils::ObjectPool<Point>>(
    [] { return runtime::make<Point>(); }, [](Point* p) { p->setTo(0, 0); });

const runtime::Ref<wren::math::Vector2>& Point::__toWrenVector2() const {
    if (!__wrenVector2) __wrenVector2 = runtime::make<wren::math::Vector2>(0, 0);
    __wrenVector2->x = x;
    __wrenVector2->y = y;
    return __wrenVector2;
}

}  // namespace heron::geom

template class wren::utils::ObjectPool<heron::geom::Point>;

RUNTIME_REGISTER_CLASS(heron::geom::Point, "heron.geom.Point", runtime::Object) {
    using heron::geom::Point;
    using runtime::Args;
    using runtime::Value;
    c.field("x", &Point::x).field("y", &Point::y);
    c.method("setTo", &Point::setTo).method("offset", &Point::offset).method("__toWrenVector2", &Point::__toWrenVector2);
    c.method("copyFrom", 1, [](Point& p, Args a) -> Value {
        p.copyFrom(*runtime::arg<runtime::Ref<Point>>(a, 0));
        return Value();
    });
    c.staticField("__pool", &Point::__pool);
    c.staticField("__wrenVector2", &Point::__wrenVector2);
    c.constructor([](Args a) { return runtime::make<Point>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0)); });
}

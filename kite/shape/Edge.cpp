#include "kite/shape/Edge.h"

#include "kite_impl/KI_Handles.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

RUNTIME_REGISTER_CLASS(kite::shape::Edge, "kite.shape.Edge", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::shape::Edge& o) { return kite_impl::innerHandle(o, &kite::shape::Edge::ki_inner); });
    c.method("toString", &kite::shape::Edge::toString);
}

namespace kite::shape {

std::string Edge::toString() const {
    using runtime::formatFloat;
    kite_impl::shape::KI_Edge* e = ki_inner;
    if (!e || !e->polygon) return "Edge(object-pooled)";
    kite_impl::shape::KI_Polygon* p = e->polygon;
    auto vec = [](double x, double y) { return "{ x: " + formatFloat(x) + " y: " + formatFloat(y) + " }"; };
    if (!p->body) {
        p->validate_laxi();
        return "{ localNormal : " + vec(e->lnormx, e->lnormy) + " }";
    }
    p->validate_gaxi();
    return "{ localNormal : " + vec(e->lnormx, e->lnormy) + " worldNormal : " + vec(e->gnormx, e->gnormy) + " }";
}

}  // namespace kite::shape

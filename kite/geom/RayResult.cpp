#include "kite/geom/RayResult.h"

#include "kite/geom/RayResultList.h"
#include "kite/geom/Vec2.h"
#include "kite/shape/Shape.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_ConvexRayResult.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

RUNTIME_REGISTER_CLASS(kite::geom::RayResult, "kite.geom.RayResult", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner",
            [](kite::geom::RayResult& o) { return kite_impl::innerHandle(o, &kite::geom::RayResult::ki_inner); });
    c.method("toString", &kite::geom::RayResult::toString);
}

RUNTIME_REGISTER_CLASS(kite::geom::RayResultList, "kite.geom.RayResultList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "at", "toString"});
}

RUNTIME_REGISTER_CLASS(kite::geom::ConvexResultList, "kite.geom.ConvexResultList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "at", "toString"});
}

RUNTIME_REGISTER_CLASS(kite::geom::ConvexResult, "kite.geom.ConvexResult", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner",
            [](kite::geom::ConvexResult& o) { return kite_impl::innerHandle(o, &kite::geom::ConvexResult::ki_inner); });
    c.method("toString", &kite::geom::ConvexResult::toString);
}

namespace kite::geom {

namespace {
[[maybe_unused]] const runtime::ClassInfo& rayResultIteratorClass =
    kite::util::registerIteratorClass<RayResultListTraits>("kite.geom.RayResultIterator");
[[maybe_unused]] const runtime::ClassInfo& convexResultIteratorClass =
    kite::util::registerIteratorClass<ConvexResultListTraits>("kite.geom.ConvexResultIterator");
}  // namespace

namespace {
kite_impl::geom::KI_ConvexRayResult* liveResult(const RayResult* r) {
    if (!r->ki_inner || r->ki_inner->ki_pooled) throw runtime::Exception("RayResult used after it was disposed");
    return r->ki_inner;
}
}  // namespace

runtime::Ref<Vec2> RayResult::get_normal() const { return liveResult(this)->normal; }
double RayResult::get_distance() const { return liveResult(this)->toiDistance; }
bool RayResult::get_inner() const { return liveResult(this)->inner; }
runtime::Ref<kite::shape::Shape> RayResult::get_shape() const { return liveResult(this)->shape; }
void RayResult::dispose() { liveResult(this)->free(); }

// A pooled record holds its wrapper, so a wrapper only goes while its record is live.
RayResult::~RayResult() {
    if (!ki_inner) return;
    ki_inner->release();
    delete ki_inner;
}

ConvexResult::~ConvexResult() {
    if (!ki_inner) return;
    ki_inner->release();
    delete ki_inner;
}

namespace {
std::string shapeText(const runtime::Ref<kite::shape::Shape>& s) { return s ? s->toString() : std::string("null"); }
}  // namespace

std::string RayResult::toString() const {
    const auto* r = liveResult(this);
    return "{ shape: " + shapeText(r->shape) + " distance: " + runtime::formatFloat(r->toiDistance) +
           " ?inner: " + (r->inner ? "true" : "false") + " }";
}

std::string ConvexResult::toString() const {
    if (!ki_inner) runtime::throwNullReference();
    return "{ shape: " + shapeText(ki_inner->shape) + " toi: " + runtime::formatFloat(ki_inner->toiDistance) + " }";
}

}  // namespace kite::geom

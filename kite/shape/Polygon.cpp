#include "kite/shape/Polygon.h"

#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/GeomPoly.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/phys/Material.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_GeomPoly.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

RUNTIME_REGISTER_CLASS(kite::shape::Polygon, "kite.shape.Polygon", kite::shape::Shape) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner_zn",
            [](kite::shape::Polygon& o) { return kite_impl::innerHandle(o, &kite::shape::Polygon::ki_inner_zn); });
    using P = kite::shape::Polygon;
    // The vertices as an array of vectors, a vector list or a polygon geometry object.
    // The material and the filter may be null (the defaults); null vertices make a polygon without
    // vertices, and anything else that is none of the three is refused.
    c.constructor([](runtime::Args a) -> runtime::Ref<P> {
        auto* m = runtime::argOr<kite::phys::Material*>(a, 1, nullptr);
        auto* f = runtime::argOr<kite::dynamics::InteractionFilter*>(a, 2, nullptr);
        const runtime::Value v = a.empty() ? runtime::Value() : a[0];
        if (auto list = v.as<kite::geom::Vec2List>()) return runtime::make<P>(list.get(), m, f);
        if (auto poly = v.as<kite::geom::GeomPoly>()) return runtime::make<P>(poly.get(), m, f);
        if (v.asArray()) {
            auto vertices = runtime::fromValue<P::Vec2Array>(v);
            return runtime::make<P>(vertices, m, f);
        }
        if (!v.isNull()) throw runtime::Exception("Invalid Cast");
        return runtime::make<P>(nullptr, m, f);
    });
    c.staticMethod("rect", 5, [](runtime::Args a) {
        return runtime::toValue(P::rect(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1),
                                        runtime::arg<double>(a, 2), runtime::arg<double>(a, 3),
                                        runtime::argOr<bool>(a, 4, false)));
    });
}

namespace kite::shape {

using kite::geom::Vec2;

void Polygon::link_() {
    ki_inner_zn = record_.get();
    ki_inner = ki_inner_zn;
    ki_inner_i = ki_inner_zn;
    ki_inner_zn->outer_zn = this;
    ki_inner_zn->outer = this;
    ki_inner_zn->outer_i = this;
}

void Polygon::append_(double x, double y) {
    if (!ki_inner_zn->wrap_lverts) ki_inner_zn->getlverts();
    auto copy = Vec2::get(x, y);
    (void)ki_inner_zn->wrap_lverts->push(copy.get());
}

Polygon::Polygon(Vec2Array& vertices, kite::phys::Material* material, kite::dynamics::InteractionFilter* filter)
    : record_(std::make_unique<kite_impl::shape::KI_Polygon>()) {
    link_();
    for (const auto& v : vertices) {
        const double x = v->get_x();
        append_(x, v->get_y());
    }
    // One pass, in order: a weak vertex is disposed and leaves the array.
    std::erase_if(vertices, [](const runtime::Ref<Vec2>& v) {
        if (!v->isWeak()) return false;
        v->dispose();
        return true;
    });
    finish_(material, filter);
}

Polygon::Polygon(Vec2Array&& vertices, kite::phys::Material* material, kite::dynamics::InteractionFilter* filter)
    : Polygon(vertices, material, filter) {}

Polygon::Polygon(kite::geom::Vec2List* vertices, kite::phys::Material* material,
                 kite::dynamics::InteractionFilter* filter)
    : record_(std::make_unique<kite_impl::shape::KI_Polygon>()) {
    link_();
    auto it = vertices->iterator();
    while (it->hasNext()) {
        auto v = it->next();
        const double x = v->get_x();
        append_(x, v->get_y());
    }
    kite::geom::disposeWeakListed(vertices);
    finish_(material, filter);
}

Polygon::Polygon(kite::geom::GeomPoly* vertices, kite::phys::Material* material,
                 kite::dynamics::InteractionFilter* filter)
    : record_(std::make_unique<kite_impl::shape::KI_Polygon>()) {
    link_();
    kite_impl::geom::KI_GeomVert* start = vertices->ki_inner->vertices;
    if (kite_impl::geom::KI_GeomVert* v = start) {
        // Ends: a vertex ring is closed and only the engine links it, so the walk comes back to its start.
        do {
            auto tmp = Vec2::get(v->x, v->y);
            append_(tmp->get_x(), tmp->get_y());
            tmp->dispose();
            v = v->next;
        } while (v != start);
    }
    finish_(material, filter);
}

Polygon::Polygon(std::nullptr_t, kite::phys::Material* material, kite::dynamics::InteractionFilter* filter)
    : record_(std::make_unique<kite_impl::shape::KI_Polygon>()) {
    link_();
    finish_(material, filter);
}

Polygon::~Polygon() = default;

Polygon::Vec2Array Polygon::rect(double x, double y, double width, double height, bool weak) {
    return {Vec2::get(x, y, weak), Vec2::get(x + width, y, weak), Vec2::get(x + width, y + height, weak),
            Vec2::get(x, y + height, weak)};
}

runtime::Ref<kite::geom::Vec2List> Polygon::get_localVerts() const {
    if (!ki_inner_zn->wrap_lverts) ki_inner_zn->getlverts();
    return ki_inner_zn->wrap_lverts;
}

}  // namespace kite::shape

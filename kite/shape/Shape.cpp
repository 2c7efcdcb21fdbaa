#include "kite/shape/Shape.h"

#include "kite/callbacks/CbType.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Mat23.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/Body.h"
#include "kite/phys/Material.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/dynamics/KI_InteractionFilter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/shape/KI_Shape.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(kite::shape::Shape, "kite.shape.Shape", kite::phys::Interactor) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::shape::Shape& o) { return kite_impl::innerHandle(o, &kite::shape::Shape::ki_inner); });
    using S = kite::shape::Shape;
    c.method("translate", 1, [](S& s, runtime::Args a) {
        return runtime::Value(runtime::Ref<S>(s.translate(runtime::arg<kite::geom::Vec2*>(a, 0))));
    });
    c.method("transform", 1, [](S& s, runtime::Args a) {
        return runtime::Value(runtime::Ref<S>(s.transform(runtime::arg<kite::geom::Mat23*>(a, 0))));
    });
    c.method("toString", &S::toString);
}

namespace kite::shape {

using kite_impl::dynamics::KI_InteractionFilter;
using kite_impl::phys::KI_Material;

void Shape::finish_(kite::phys::Material* material, kite::dynamics::InteractionFilter* filter) {
    if (material) {
        ki_inner->immutable_midstep("Shape::material");
        ki_inner->setMaterial(material->ki_inner);
    } else {
        KI_Material* m = KI_Material::take();
        KI_Material::hold(m);
        ki_inner->material = m;
    }
    if (filter) {
        ki_inner->immutable_midstep("Shape::filter");
        ki_inner->setFilter(filter->ki_inner);
    } else {
        KI_InteractionFilter* f = KI_InteractionFilter::take();
        KI_InteractionFilter::hold(f);
        ki_inner->filter = f;
    }
    ki_inner->insert_cbtype(kite::callbacks::CbType::get_ANY_SHAPE()->ki_inner);
}

runtime::Ref<kite::phys::Body> Shape::get_body() const {
    return ki_inner->body ? runtime::Ref<kite::phys::Body>(ki_inner->body->outer) : nullptr;
}

runtime::Ref<kite::phys::Material> Shape::get_material() const { return ki_inner->material->wrapper(); }
void Shape::set_material(kite::phys::Material* m) { ki_inner->setMaterial(m->ki_inner); }
runtime::Ref<kite::dynamics::InteractionFilter> Shape::get_filter() const { return ki_inner->filter->wrapper(); }
void Shape::set_filter(kite::dynamics::InteractionFilter* f) { ki_inner->setFilter(f->ki_inner); }

Shape* Shape::translate(kite::geom::Vec2* translation) {
    if (!ki_inner || !translation) runtime::throwNullReference();
    ki_inner->immutable_midstep("Shape::translate()");
    if (translation->lsq() > 0) {
        const double dx = translation->get_x();
        const double dy = translation->get_y();
        if (ki_inner->type == 0)
            ki_inner->circle->__translate(dx, dy);
        else
            ki_inner->polygon->__translate(dx, dy);
    }
    translation->disposeIfWeak();
    return this;
}

Shape* Shape::transform(kite::geom::Mat23* matrix) {
    if (!ki_inner || !matrix) runtime::throwNullReference();
    ki_inner->immutable_midstep("Shape::transform()");
    if (ki_inner->type != 0)
        ki_inner->polygon->__transform(*matrix->ki_inner);
    else if (matrix->equiorthogonal())
        ki_inner->circle->__transform(*matrix->ki_inner);
    return this;
}

std::string Shape::toString() const {
    if (!ki_inner) runtime::throwNullReference();
    return std::string(ki_inner->type == 0 ? "Circle" : "Polygon") + "#" + std::to_string(get_id());
}

}  // namespace kite::shape

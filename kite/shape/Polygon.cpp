#include "kite/shape/Polygon.h"

#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/shape/KI_Polygon.h"

namespace kite::shape {

Polygon::Polygon(const std::vector<runtime::Ref<kite::geom::Vec2>>& localVerts, kite::phys::Material* material,
                 kite::dynamics::InteractionFilter* filter)
    : __record(std::make_unique<kite_impl::shape::KI_Polygon>()) {
    ki_inner_zn = __record.get();
    ki_inner = ki_inner_zn;
    ki_inner_i = ki_inner_zn;
    ki_inner_zn->outer_zn = this;
    ki_inner_zn->outer = this;
    ki_inner_zn->outer_i = this;
    ki_inner_zn->getlverts();
    for (const auto& v : localVerts) {
        auto copy = runtime::make<kite::geom::Vec2>(v->get_x(), v->get_y());
        (void)ki_inner_zn->wrap_lverts->push(copy.get());
        if (v->ki_inner && v->ki_inner->weak) v->dispose();
    }
    __finish(material, filter);
}

Polygon::~Polygon() = default;

runtime::Ref<kite::geom::Vec2List> Polygon::get_localVerts() const { return ki_inner_zn->wrap_lverts; }

}  // namespace kite::shape

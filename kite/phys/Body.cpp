#include "kite/phys/Body.h"

#include "kite/callbacks/CbType.h"
#include "kite/geom/Vec2.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/ShapeList.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/space/KI_Space.h"

namespace kite::phys {

using kite_impl::phys::KI_Body;

Body::Body(const runtime::Ref<BodyType>& type, kite::geom::Vec2* position) : __record(std::make_unique<KI_Body>()) {
    ki_inner = __record.get();
    ki_inner->outer = this;
    ki_inner_i = ki_inner;
    ki_inner->outer_i = this;
    if (position) {
        ki_inner->posx = position->get_x();
        ki_inner->posy = position->get_y();
    }
    set_type(type ? type : BodyType::get_DYNAMIC());
    if (position && position->ki_inner && position->ki_inner->weak) position->dispose();
    ki_inner->insert_cbtype(kite::callbacks::CbType::get_ANY_BODY()->ki_inner);
}

Body::~Body() = default;

runtime::Ref<BodyType> Body::get_type() const { return KI_Body::types(ki_inner->type); }

runtime::Ref<BodyType> Body::set_type(const runtime::Ref<BodyType>& type) {
    KI_Body* b = ki_inner;
    b->immutable_midstep("Body::type");
    const int32_t code = type == BodyType::get_STATIC()      ? KI_Body::STATIC
                         : type == BodyType::get_KINEMATIC() ? KI_Body::KINEMATIC
                                                             : KI_Body::DYNAMIC;
    if (code == b->type) return type;
    if (b->space && code == KI_Body::STATIC) {
        b->velx = b->vely = 0;
        b->angvel = 0;
    }
    b->invalidate_type();
    if (b->space)
        b->space->transmitType(b, code);
    else
        b->type = code;
    return type;
}

runtime::Ref<kite::shape::ShapeList> Body::get_shapes() const { return ki_inner->wrap_shapes; }

runtime::Ref<kite::geom::Vec2> Body::get_position() {
    if (!ki_inner->wrap_pos) ki_inner->setupPosition();
    return ki_inner->wrap_pos;
}

runtime::Ref<kite::geom::Vec2> Body::get_velocity() {
    if (!ki_inner->wrap_vel) ki_inner->setupVelocity();
    return ki_inner->wrap_vel;
}

}  // namespace kite::phys

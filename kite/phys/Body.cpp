#include "kite/phys/Body.h"

#include "kite/callbacks/CbType.h"
#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/dynamics/InteractionFilter.h"
#include "kite/geom/Vec2.h"
#include "kite/geom/Vec3.h"
#include "kite/phys/BodyList.h"
#include "kite/phys/BodyType.h"
#include "kite/shape/Shape.h"
#include "kite/shape/ShapeList.h"
#include "kite/space/Space.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/space/KI_Component.h"
#include "kite_impl/space/KI_Space.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(kite::phys::Body, "kite.phys.Body", kite::phys::Interactor) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::phys::Body& o) { return kite_impl::innerHandle(o, &kite::phys::Body::ki_inner); });
    using B = kite::phys::Body;
    // A null type makes a dynamic body, a null position one at the origin.
    c.constructor([](runtime::Args a) {
        return runtime::make<B>(runtime::argOr<runtime::Ref<kite::phys::BodyType>>(a, 0, nullptr),
                                runtime::argOr<kite::geom::Vec2*>(a, 1, nullptr));
    });
    // A null position pushes at the centre of mass.
    c.method("applyImpulse", 3, [](B& b, runtime::Args a) {
        return runtime::Value(runtime::Ref<B>(b.applyImpulse(runtime::arg<kite::geom::Vec2*>(a, 0),
                                                              runtime::argOr<kite::geom::Vec2*>(a, 1, nullptr),
                                                              runtime::argOr<bool>(a, 2, false))));
    });
    // A null body sums the impulses of every contact.
    c.method("normalImpulse", 2, [](B& b, runtime::Args a) {
        return runtime::Value(b.normalImpulse(runtime::argOr<B*>(a, 0, nullptr), runtime::argOr<bool>(a, 1, false)));
    });
    c.method("setShapeFilters", &B::setShapeFilters);
    c.method("toString", &B::toString);
}

namespace kite::phys {

using kite_impl::phys::KI_Body;

Body::Body(const runtime::Ref<BodyType>& type, kite::geom::Vec2* position) : record_(std::make_unique<KI_Body>()) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    ki_inner_i = ki_inner;
    ki_inner->outer_i = this;
    if (position) {
        ki_inner->posx = position->get_x();
        ki_inner->posy = position->get_y();
    }
    set_type(type ? type : BodyType::get_DYNAMIC());
    if (position) position->disposeIfWeak();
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

runtime::Ref<kite::geom::Vec2> Body::get_worldCOM() {
    ki_inner->getworldCOM();
    return ki_inner->wrap_worldCOM;
}

runtime::Ref<kite::space::Space> Body::get_space() const {
    return ki_inner->space ? runtime::Ref<kite::space::Space>(ki_inner->space->outer) : nullptr;
}

kite::space::Space* Body::set_space(kite::space::Space* space) {
    KI_Body* b = ki_inner;
    b->immutable_midstep("Body::space");
    kite_impl::space::KI_Space* cur = b->space;
    if ((cur ? cur->outer : nullptr) == space) return space;
    runtime::Ref<Body> keep(this);
    if (cur) {
        if (b->component) b->component->woken = false;
        (void)cur->wrap_bodies->remove(this);
    }
    if (space) {
        auto bodies = space->get_bodies();
        if (bodies->ki_inner->reverse_flag)
            (void)bodies->push(this);
        else
            (void)bodies->unshift(this);
    }
    return space;
}

bool Body::get_allowRotation() const { return !ki_inner->norotate; }

bool Body::set_allowRotation(bool allow) {
    ki_inner->immutable_midstep(std::string("Body::") + (allow ? "true" : "false"));
    if (ki_inner->norotate == allow) {
        ki_inner->norotate = !allow;
        ki_inner->invalidate_inertia();
    }
    return allow;
}

Body* Body::applyImpulse(kite::geom::Vec2* impulse, kite::geom::Vec2* pos, bool sleepable) {
    if (!impulse) runtime::throwNullReference();
    KI_Body* b = ki_inner;
    // A body outside every space has no sleeping record: it counts as awake.
    if (sleepable && b->component && b->component->sleeping) {
        impulse->disposeIfWeak();
        if (pos) pos->disposeIfWeak();
        return this;
    }
    b->validate_mass();
    const double jx = impulse->get_x();
    const double jy = impulse->get_y();
    b->velx += b->imass * jx;
    b->vely += b->imass * jy;
    if (pos) {
        b->validate_inertia();
        const double rx = pos->get_x() - b->posx;
        const double ry = pos->get_y() - b->posy;
        b->angvel += (rx * jy - ry * jx) * b->iinertia;
        pos->disposeIfWeak();
    }
    if (!sleepable && b->type == KI_Body::DYNAMIC) b->wake();
    impulse->disposeIfWeak();
    return this;
}

runtime::Ref<kite::dynamics::ArbiterList> Body::get_arbiters() {
    if (!ki_inner->wrap_arbiters) ki_inner->wrap_arbiters = kite_impl::util::KI_ArbiterList::get(&ki_inner->arbiters, true);
    return ki_inner->wrap_arbiters;
}

runtime::Ref<kite::geom::Vec3> Body::normalImpulse(Body* body, bool freshOnly) {
    using kite_impl::dynamics::KI_Arbiter;
    double x = 0, y = 0, z = 0;
    auto it = get_arbiters()->iterator();
    while (it->hasNext()) {
        auto arb = it->next();
        KI_Arbiter* a = arb->ki_inner;
        auto* collision = dynamic_cast<kite::dynamics::CollisionArbiter*>(arb.get());
        if (a->type != KI_Arbiter::COL || !collision) continue;
        if (body && a->b1->outer != body && a->b2->outer != body) continue;
        auto j = collision->normalImpulse(this, freshOnly);
        x += j->get_x();
        y += j->get_y();
        z += j->get_z();
        j->dispose();
    }
    return kite::geom::Vec3::get(x, y, z);
}

Body* Body::setShapeFilters(kite::dynamics::InteractionFilter* filter) {
    ki_inner->immutable_midstep("Body::setShapeFilters()");
    for (auto* n = ki_inner->shapes.head; n; n = n->next) {
        kite_impl::shape::KI_Shape* s = n->elt;
        s->immutable_midstep("Shape::filter");
        s->setFilter(filter->ki_inner);
        (void)s->outer->get_filter();
    }
    return this;
}

std::string Body::toString() const {
    const std::string id = std::to_string(get_id());
    if (ki_inner->world) return "(space::world)#" + id;
    const int32_t t = ki_inner->type;
    return std::string("(") + (t == KI_Body::DYNAMIC ? "dynamic" : t == KI_Body::STATIC ? "static" : "kinematic") +
           ")#" + id;
}

}  // namespace kite::phys

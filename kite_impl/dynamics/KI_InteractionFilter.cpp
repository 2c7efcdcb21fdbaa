#include "kite_impl/dynamics/KI_InteractionFilter.h"

#include "kite/dynamics/InteractionFilter.h"
#include "kite_impl/dynamics/KI_InteractionGroup.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/shape/KI_Shape.h"

namespace kite_impl::dynamics {

KI_InteractionFilter* KI_InteractionFilter::take() {
    KI_InteractionFilter* f = ki_pool;
    if (!f) return new KI_InteractionFilter();
    ki_pool = f->next;
    f->next = nullptr;
    return f;
}

void KI_InteractionFilter::drop(KI_InteractionFilter* f) {
    if (!f || --f->ki_refs > 0) return;
    f->collisionGroup = f->sensorGroup = f->fluidGroup = 1;
    f->collisionMask = f->sensorMask = f->fluidMask = -1;
    f->shapes.clear();
    f->outer = nullptr;
    f->next = ki_pool;
    ki_pool = f;
}

int32_t KI_InteractionFilter::pairKind(const shape::KI_Shape* s1, const shape::KI_Shape* s2) {
    if (KI_InteractionGroup::ignoresPair(s1, s2)) return 0;
    const KI_InteractionFilter& a = *s1->filter;
    const KI_InteractionFilter& b = *s2->filter;
    if ((s1->sensorEnabled || s2->sensorEnabled) && shouldSense(a, b)) return 2;
    const phys::KI_Body* b1 = s1->body;
    const phys::KI_Body* b2 = s2->body;
    const bool bothFixed = b1->imass == 0 && b1->iinertia == 0 && b2->imass == 0 && b2->iinertia == 0;
    if ((s1->fluidEnabled || s2->fluidEnabled) && shouldFlow(a, b) && !bothFixed) return 4;
    if (shouldCollide(a, b) && !bothFixed) return 1;
    return 0;
}

void KI_InteractionFilter::invalidate() {
    for (auto* n = shapes.head; n; n = n->next) n->elt->invalidate_filter();
}

runtime::Ref<kite::dynamics::InteractionFilter> KI_InteractionFilter::wrapper() {
    if (outer) return runtime::Ref<kite::dynamics::InteractionFilter>(outer);
    auto pub = runtime::make<kite::dynamics::InteractionFilter>();
    pub->ki_adopt(this);
    return pub;
}

void KI_InteractionGroup::invalidate(bool force) {
    if (!force && !ignore) return;
    for (auto* n = interactors.head; n; n = n->next) {
        phys::KI_Interactor* i = n->elt;
        if (i->ibody)
            i->wake();
        else if (i->ishape) {
            if (i->ishape->body) i->ishape->body->wake();
        } else
            i->wake();
    }
    for (auto* n = groups.head; n; n = n->next) n->elt->invalidate(force);
}

KI_InteractionGroup* KI_InteractionGroup::groupOf(const shape::KI_Shape* s) {
    if (s->group) return s->group;
    const phys::KI_Body* b = s->body;
    if (!b) return nullptr;
    if (b->group) return b->group;
    for (const phys::KI_Compound* c = b->compound; c; c = c->compound)
        if (c->group) return c->group;
    return nullptr;
}

bool KI_InteractionGroup::ignoresPair(const shape::KI_Shape* s1, const shape::KI_Shape* s2) {
    const KI_InteractionGroup* g1 = groupOf(s1);
    const KI_InteractionGroup* g2 = groupOf(s2);
    while (g1 && g2) {
        if (g1 == g2) return g1->ignore;
        if (g1->depth >= g2->depth)
            g1 = g1->group;
        else
            g2 = g2->group;
    }
    return false;
}

}  // namespace kite_impl::dynamics

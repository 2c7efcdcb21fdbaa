// A space with either broad phase, bodies placed by position, and a pair recorder that stands in
// for the narrow phase.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "KiteWorld.h"
#include "kite/space/Broadphase.h"
#include "kite_impl/space/KI_Broadphase.h"
#include "kite_impl/space/KI_DynAABBPhase.h"
#include "kite_impl/space/KI_SweepPhase.h"

namespace kitetest {

// Records every pair handed on, as (smaller id, larger id).
struct PairRecorder {
    std::vector<std::pair<int, int>> got;
    kite_impl::dynamics::KI_Arbiter* answer = nullptr;
    kite_impl::dynamics::KI_Arbiter* operator()(kite_impl::shape::KI_Shape* a, kite_impl::shape::KI_Shape* b, bool,
                                                kite_impl::dynamics::KI_Arbiter*) {
        got.emplace_back(std::min(a->id, b->id), std::max(a->id, b->id));
        return answer;
    }
    std::vector<std::pair<int, int>> sorted() {
        auto v = got;
        std::sort(v.begin(), v.end());
        return v;
    }
};

struct PhaseWorld {
    std::unique_ptr<kite_impl::space::KI_Space> space;
    std::vector<Ref<kite::phys::Body>> bodies;

    explicit PhaseWorld(bool sweep)
        : space(std::make_unique<kite_impl::space::KI_Space>(
              sweep ? kite::space::Broadphase::get_SWEEP_AND_PRUNE().get() : nullptr)) {}

    kite_impl::space::KI_Broadphase* bp() const { return space->bphase.get(); }
    kite_impl::space::KI_DynAABBPhase* tree() const { return space->bphase->dynab; }

    // A body with one shape, in the space, world data current.
    kite::phys::Body* add(const Ref<kite::shape::Shape>& s, double x, double y, bool isStatic = false) {
        auto b = body(isStatic ? kite::phys::BodyType::get_STATIC() : nullptr, x, y);
        (void)b->get_shapes()->push(s.get());
        (void)space->wrap_bodies->push(b.get());
        refresh(b.get());
        bodies.push_back(b);
        return b.get();
    }

    static void refresh(kite::phys::Body* b) {
        for (auto* n = b->ki_inner->shapes.head; n; n = n->next) {
            auto* z = n->elt;
            if (z->type == 1) z->polygon->validate_gaxi();
            z->validate_worldCOM();
            z->aabb_validate();
        }
    }

    static void move(kite::phys::Body* b, double x, double y) {
        auto* z = b->ki_inner;
        z->posx = x;
        z->posy = y;
        for (auto* n = z->shapes.head; n; n = n->next) {
            auto* s = n->elt;
            if (s->type == 1) {
                s->polygon->invalidate_gverts();
                s->polygon->invalidate_gaxi();
            }
            s->invalidate_worldCOM();
        }
        refresh(b);
    }

    // Validation, then the pair search into the recorder.
    void findPairs(PairRecorder& rec) const {
        space->validation();
        kite_impl::space::KI_PairHandler h = rec;
        if (bp()->is_sweep)
            bp()->sweep->findPairs(h);
        else
            bp()->dynab->findPairs(h);
    }

    static kite_impl::shape::KI_Shape* shapeOf(kite::phys::Body* b) { return b->ki_inner->shapes.head->elt; }
};

}  // namespace kitetest

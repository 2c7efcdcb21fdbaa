// One side of a polygon: its outward normal and line offset in body and world coordinates, its
// length, its end vertices in both rings and the world end points' positions along it. Pooled;
// a pooled edge keeps its public wrapper and its old numbers.
#pragma once

#include "kite/shape/Edge.h"
#include "runtime/Ref.h"

namespace kite::geom {
class Vec2;
}
namespace kite_impl::geom {
struct KI_Vec2;
}
namespace kite_impl::phys {
struct KI_Body;
}

namespace kite_impl::shape {

struct KI_Polygon;

struct KI_Edge {
    KI_Edge* next = nullptr;
    KI_Polygon* polygon = nullptr;
    kite::shape::Edge* outer = nullptr;
    double lnormx = 0.0;
    double lnormy = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_lnorm;
    double gnormx = 0.0;
    double gnormy = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_gnorm;
    double length = 0.0;
    double lprojection = 0.0;
    double gprojection = 0.0;
    geom::KI_Vec2* lp0 = nullptr;
    geom::KI_Vec2* gp0 = nullptr;
    geom::KI_Vec2* lp1 = nullptr;
    geom::KI_Vec2* gp1 = nullptr;
    double tp0 = 0.0;
    double tp1 = 0.0;
    // The one public wrapper, made on first request and kept for the edge's lifetime.
    runtime::Ref<kite::shape::Edge> ki_outer;

    static inline KI_Edge* ki_pool = nullptr;
    static inline bool internal = false;

    [[nodiscard]] static KI_Edge* take();
    static void giveBack(KI_Edge* e);
    [[nodiscard]] runtime::Ref<kite::shape::Edge> wrapper();

    void localAxis(geom::KI_Vec2* u, geom::KI_Vec2* w);
    void worldAxis(const phys::KI_Body* b, geom::KI_Vec2* g0, geom::KI_Vec2* g1);
};

}  // namespace kite_impl::shape

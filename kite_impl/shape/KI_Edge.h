// One side of a polygon: its outward normal and line offset in body and world coordinates, its
// length, its end vertices in both rings and the world end points' positions along it. Pooled;
// a pooled edge keeps its public wrapper and its old numbers.
#pragma once

#include "kite/shape/Edge.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/util/KI_Recycler.h"
#include "runtime/Ref.h"

namespace kite::geom {
class Vec2;
}
namespace kite_impl::shape {

struct KI_Polygon;

struct KI_Edge {
    KITE_RECYCLED_MEMORY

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
    // The world normal, line offset and end-point positions for the pose of position (px, py)
    // and axis (ax, ay), g0 and g1 being the edge's world end points. Inline: a polygon runs it
    // for every side of every moved body at every step.
    void worldAxis(double px, double py, double ax, double ay, geom::KI_Vec2* g0, geom::KI_Vec2* g1) {
        gp0 = g0;
        gp1 = g1;
        gnormx = lnormx * ay - lnormy * ax;
        gnormy = lnormy * ay + lnormx * ax;
        gprojection = gnormx * px + gnormy * py + lprojection;
        if (wrap_gnorm) publishGnorm_();
        tp0 = gnormx * g0->y - gnormy * g0->x;
        tp1 = gnormx * g1->y - gnormy * g1->x;
    }

private:
    // Copies the world normal into its public vector, when that still has one.
    void publishGnorm_();
};

}  // namespace kite_impl::shape

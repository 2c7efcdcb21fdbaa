// A polygon: a ring of local vertices, a parallel ring of world vertices and the edges between
// them. The user edits the local ring through a public vector list whose hooks call back here;
// winding is fixed, repeated and collinear vertices are removed and everything derived from the
// vertices is recomputed lazily.
#pragma once

#include <cstdint>

#include "kite_impl/shape/KI_Shape.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Ref.h"

namespace kite::shape {
class Polygon;
class EdgeList;
}  // namespace kite::shape
namespace kite::geom {
class Vec2;
class Vec2List;
}  // namespace kite::geom
namespace kite_impl::geom {
struct KI_Mat23;
struct KI_Vec2;
}  // namespace kite_impl::geom
namespace kite_impl::util {
template <class Traits>
struct KI_TList;
}

namespace kite_impl::shape {

struct KI_Edge;

struct KI_Polygon : KI_Shape {
    // World vertex i beside edge i's world axis (the edge that starts at vertex i) and the edge
    // itself. The contact tests walk this block instead of the vertex ring and the edge records,
    // a few cache lines instead of a chase through a dozen records; whoever writes a world vertex
    // or a world axis writes its copy here too.
    struct WorldSide {
        double gnormx;
        double gnormy;
        double gprojection;
        double x;
        double y;
        KI_Edge* edge;
    };

    // One side per world vertex, in ring order; the first sideEdges_ of them have an edge. First,
    // beside the shape's own per-pair fields. Read or written only after settleSides().
    WorldSide* sides_ = nullptr;
    int32_t sideCount_ = 0;
    int32_t sideEdges_ = 0;
    int32_t sideCapacity_ = 0;
    // A vertex came or went, or the rings turned round, since the block last followed them.
    bool sidesStale_ = false;
    bool zip_gverts = false;
    bool zip_gaxi = false;
    geom::KI_Vec2* lverts = nullptr;
    geom::KI_Vec2* gverts = nullptr;
    kite::shape::Polygon* outer_zn = nullptr;
    runtime::Ref<kite::geom::Vec2List> wrap_lverts;
    runtime::Ref<kite::geom::Vec2List> wrap_gverts;
    util::ZNPList_T<KI_Edge> edges;
    runtime::Ref<kite::shape::EdgeList> wrap_edges;
    int32_t edgeCnt = 0;
    bool reverse_flag = false;
    bool zip_lverts = false;
    bool zip_laxi = false;
    bool zip_sanitation = false;

    KI_Polygon();
    ~KI_Polygon();

    void getlverts();
    void lverts_post_adder(kite::geom::Vec2* v);
    void lverts_subber(kite::geom::Vec2* v);
    template <class L>
    void lverts_invalidate(L*) {
        invalidate_lverts();
    }
    void lverts_validate() { validate_lverts(); }
    void lverts_pa_invalidate(geom::KI_Vec2*) { invalidate_lverts(); }
    void gverts_pa_validate() { validate_gverts(); }
    void cleanup_lvert(geom::KI_Vec2* x);

    // The side block follows the rings again when a vertex came or went since it last did. The
    // rings change one vertex at a time; the block is rebuilt once, when it is next used.
    void settleSides() {
        if (sidesStale_) resideRings_();
    }

    void invalidate_lverts();
    void invalidate_laxi();
    void invalidate_gaxi() { zip_gaxi = true; }
    void invalidate_gverts();
    void validate_lverts();
    void validate_laxi();
    void validate_gverts();
    void validate_gaxi();
    void splice_collinear();
    void splice_collinear_real();
    void reverse_vertices();

    void __validate_area_inertia();
    void validate_localCOM_();
    void __validate_angDrag();
    void __validate_sweepRadius();
    void __translate(double dx, double dy);
    void __transform(const geom::KI_Mat23& m);

    // Vertices pairwise further apart than the engine's tolerance.
    [[nodiscard]] int32_t distinctVertices() const;

    // The copies of world vertex i and of edge i's world axis, written with the records.
    void sideVertex_(int32_t i, double x, double y) {
        sides_[i].x = x;
        sides_[i].y = y;
    }
    void sideAxis_(int32_t i, double nx, double ny, double projection) {
        WorldSide& w = sides_[i];
        w.gnormx = nx;
        w.gnormy = ny;
        w.gprojection = projection;
    }

private:
    using EdgeNode = util::ZNPNode_T<KI_Edge>;

    // The side block copies what the records hold, in ring order.
    void resideRings_();
    // cleanup_lvert once the world vertex and edge node before the vertex's own are known
    // (null: it is the first).
    void cleanupAfter_(geom::KI_Vec2* gpre, EdgeNode* epre);
    // The world vertex and edge node before local vertex x's own partners (null: x is the first),
    // found by walking the three rings in step from their heads.
    void partnersBefore_(geom::KI_Vec2* x, geom::KI_Vec2*& gpre, EdgeNode*& epre) const;
    // A local vertex leaves the ring: its public vector (if any) owns it again, else it is freed.
    static void releaseLocal_(geom::KI_Vec2* v);
    // The last local vertex (null for none), without a walk after a push at the end.
    [[nodiscard]] geom::KI_Vec2* lastLocal_() const;

    // The last local vertex with its world vertex and edge node (null while it has none), as the
    // last push left them: the next vertex pushed after it finds its partners here instead of
    // walking the rings from the head. Cleared by every other change of the rings.
    struct RingTail {
        geom::KI_Vec2* local = nullptr;
        geom::KI_Vec2* world = nullptr;
        EdgeNode* edge = nullptr;
    };
    RingTail tail_;
};

}  // namespace kite_impl::shape

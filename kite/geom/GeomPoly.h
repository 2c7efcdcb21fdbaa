// An editable polygon of the geometry utilities: a closed ring of vertices (not a physics shape),
// filled from vectors, a vector list or another polygon, or adopting a ring made internally
// (marching squares, decompositions). Its main service is convexDecomposition. Polygons are
// pooled: get() hands one out, dispose() takes it back; a polygon owns its ring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite_impl/util/KI_Recycler.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_GeomPoly;
}

namespace kite::geom {

class GeomPolyList;
class Vec2;
class Vec2List;

class GeomPoly : public runtime::Object {
    RUNTIME_CLASS(GeomPoly);

public:
    KITE_RECYCLED_MEMORY
    using Vec2Array = std::vector<runtime::Ref<Vec2>>;

    // Filling appends in input order and takes the caller's weak vectors out of the array or
    // list, disposing them; another polygon is copied from its head and left untouched.
    GeomPoly();
    explicit GeomPoly(std::nullptr_t) : GeomPoly() {}
    explicit GeomPoly(Vec2Array& vertices);
    explicit GeomPoly(Vec2Array&& vertices) : GeomPoly(vertices) {}
    explicit GeomPoly(Vec2List* vertices);
    explicit GeomPoly(GeomPoly* vertices);
    ~GeomPoly() override;

    [[nodiscard]] static runtime::Ref<GeomPoly> get(std::nullptr_t = nullptr);
    [[nodiscard]] static runtime::Ref<GeomPoly> get(Vec2Array& vertices);
    [[nodiscard]] static runtime::Ref<GeomPoly> get(Vec2Array&& vertices) { return get(vertices); }
    [[nodiscard]] static runtime::Ref<GeomPoly> get(Vec2List* vertices);
    [[nodiscard]] static runtime::Ref<GeomPoly> get(GeomPoly* vertices);

    // Every vertex back to the vertex pool.
    GeomPoly* clear();
    // Clears and pools this polygon; using it afterwards, or disposing it again, throws.
    void dispose();
    // No two turns of opposite sign around the ring; either winding, self-crossing not detected.
    [[nodiscard]] bool isConvex();
    // Moves the head `times` steps forward (backward when negative).
    GeomPoly* skipForward(int32_t times);
    // Adds the convex pieces, each a new pooled polygon of positive area, at the front of `output`
    // (a new list when null) and returns that list. This polygon is not changed.
    runtime::Ref<GeomPolyList> convexDecomposition(bool delaunay = false, GeomPolyList* output = nullptr);
    // The same cut, stopped at the triangles: every piece has three vertices.
    runtime::Ref<GeomPolyList> triangularDecomposition(bool delaunay = false, GeomPolyList* output = nullptr);
    // "GeomPoly[{x,y},{x,y}]" from the head.
    [[nodiscard]] std::string toString();

    GeomPoly* ki_pool = nullptr;
    bool ki_pooled = false;
    kite_impl::geom::KI_GeomPoly* ki_inner = nullptr;

private:
    [[nodiscard]] kite_impl::geom::KI_GeomPoly* live_();
    void append_(double x, double y);
    void finishFill_();
    void fill_(Vec2Array& vertices);
    void fill_(Vec2List* vertices);
    void fill_(GeomPoly* vertices);
    runtime::Ref<GeomPolyList> decompose_(bool delaunay, GeomPolyList* output, bool merge);
    std::unique_ptr<kite_impl::geom::KI_GeomPoly> record_;
};

}  // namespace kite::geom

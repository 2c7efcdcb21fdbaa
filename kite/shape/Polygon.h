// A polygon shape; owns its internal polygon record. The vertices given are copied, in order,
// into the polygon's local vertex list; the caller's weak vectors are consumed (and taken out of
// the caller's array or list). Nothing tests the geometry here.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "kite/shape/Shape.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::shape {
struct KI_Polygon;
}
namespace kite::geom {
class GeomPoly;
class Vec2;
class Vec2List;
}  // namespace kite::geom

namespace kite::shape {

class Polygon : public Shape {
    RUNTIME_CLASS(Polygon);

public:
    using Vec2Array = std::vector<runtime::Ref<kite::geom::Vec2>>;

    Polygon(Vec2Array& vertices, kite::phys::Material* material = nullptr,
            kite::dynamics::InteractionFilter* filter = nullptr);
    // A temporary array (such as rect(..., true)): its weak vectors are consumed all the same.
    explicit Polygon(Vec2Array&& vertices, kite::phys::Material* material = nullptr,
                     kite::dynamics::InteractionFilter* filter = nullptr);
    explicit Polygon(kite::geom::Vec2List* vertices, kite::phys::Material* material = nullptr,
                     kite::dynamics::InteractionFilter* filter = nullptr);
    // Copies the ring from its current vertex on; the polygon object is left untouched.
    explicit Polygon(kite::geom::GeomPoly* vertices, kite::phys::Material* material = nullptr,
                     kite::dynamics::InteractionFilter* filter = nullptr);
    // No vertex source: a polygon without vertices.
    explicit Polygon(std::nullptr_t, kite::phys::Material* material = nullptr,
                     kite::dynamics::InteractionFilter* filter = nullptr);
    ~Polygon() override;

    // The corners (x, y), (x+w, y), (x+w, y+h), (x, y+h), each from Vec2.get(..., weak).
    [[nodiscard]] static Vec2Array rect(double x, double y, double width, double height, bool weak = false);

    [[nodiscard]] runtime::Ref<kite::geom::Vec2List> get_localVerts() const;

    kite_impl::shape::KI_Polygon* ki_inner_zn = nullptr;

private:
    void link_();
    void append_(double x, double y);
    std::unique_ptr<kite_impl::shape::KI_Polygon> record_;
};

}  // namespace kite::shape

// Public base of circles and polygons: a handle over the internal shape record.
#pragma once

#include "kite/phys/Interactor.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite::phys {
class Body;
class Material;
}  // namespace kite::phys
namespace kite::dynamics {
class InteractionFilter;
}
namespace kite::geom {
class Mat23;
class Vec2;
}  // namespace kite::geom

namespace kite::shape {

class Shape : public kite::phys::Interactor {
    RUNTIME_CLASS(Shape);

public:
    kite_impl::shape::KI_Shape* ki_inner = nullptr;

    [[nodiscard]] runtime::Ref<kite::phys::Body> get_body() const;
    [[nodiscard]] runtime::Ref<kite::phys::Material> get_material() const;
    void set_material(kite::phys::Material* m);
    [[nodiscard]] runtime::Ref<kite::dynamics::InteractionFilter> get_filter() const;
    void set_filter(kite::dynamics::InteractionFilter* f);

    // Moves the local geometry; a zero (or NaN-length) vector changes nothing. A weak vector is
    // consumed.
    Shape* translate(kite::geom::Vec2* translation);
    // Maps the local geometry; a circle takes only an equiorthogonal matrix and silently ignores
    // any other. The matrix is left as it is.
    Shape* transform(kite::geom::Mat23* matrix);
    // "Circle#id" or "Polygon#id".
    [[nodiscard]] std::string toString() const override;

protected:
    // Material and filter given to a new shape, or its own default ones; then ANY_SHAPE.
    void finish_(kite::phys::Material* material, kite::dynamics::InteractionFilter* filter);
};

}  // namespace kite::shape

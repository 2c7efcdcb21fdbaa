// A polygon shape; owns its internal polygon record. The vertices given are copied, in order,
// into the polygon's public vertex list.
#pragma once

#include <memory>
#include <vector>

#include "kite/shape/Shape.h"
#include "runtime/Ref.h"

namespace kite_impl::shape {
struct KI_Polygon;
}
namespace kite::geom {
class Vec2;
class Vec2List;
}  // namespace kite::geom

namespace kite::shape {

class Polygon : public Shape {
public:
    explicit Polygon(const std::vector<runtime::Ref<kite::geom::Vec2>>& localVerts,
                     kite::phys::Material* material = nullptr, kite::dynamics::InteractionFilter* filter = nullptr);
    ~Polygon() override;

    [[nodiscard]] runtime::Ref<kite::geom::Vec2List> get_localVerts() const;

    kite_impl::shape::KI_Polygon* ki_inner_zn = nullptr;

private:
    std::unique_ptr<kite_impl::shape::KI_Polygon> __record;
};

}  // namespace kite::shape

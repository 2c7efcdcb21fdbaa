// A circle shape; owns its internal circle record.
#pragma once

#include "runtime/ClassDecl.h"

#include <memory>

#include "kite/shape/Shape.h"

namespace kite_impl::shape {
struct KI_Circle;
}
namespace kite::geom {
class Vec2;
}

namespace kite::shape {

class Circle : public Shape {
    RUNTIME_CLASS(Circle);

public:
    explicit Circle(double radius, kite::geom::Vec2* localCOM = nullptr, kite::phys::Material* material = nullptr,
                    kite::dynamics::InteractionFilter* filter = nullptr);
    ~Circle() override;

    kite_impl::shape::KI_Circle* ki_inner_zn = nullptr;

private:
    std::unique_ptr<kite_impl::shape::KI_Circle> record_;
};

}  // namespace kite::shape

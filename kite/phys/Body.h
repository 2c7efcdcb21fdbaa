// A rigid body: a handle that owns its internal body record. Spaces and compounds keep the
// bodies they hold alive; a body keeps its shapes alive.
#pragma once

#include <memory>

#include "kite/phys/Interactor.h"
#include "runtime/Ref.h"

namespace kite_impl::phys {
struct KI_Body;
}
namespace kite::geom {
class Vec2;
}
namespace kite::shape {
class ShapeList;
}

namespace kite::phys {

class BodyType;

class Body : public Interactor {
public:
    // type null means DYNAMIC; the position is copied (a weak vector is disposed).
    explicit Body(const runtime::Ref<BodyType>& type = nullptr, kite::geom::Vec2* position = nullptr);
    ~Body() override;

    [[nodiscard]] runtime::Ref<BodyType> get_type() const;
    runtime::Ref<BodyType> set_type(const runtime::Ref<BodyType>& type);
    [[nodiscard]] runtime::Ref<kite::shape::ShapeList> get_shapes() const;
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> get_position();
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> get_velocity();

    kite_impl::phys::KI_Body* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::phys::KI_Body> __record;
};

}  // namespace kite::phys

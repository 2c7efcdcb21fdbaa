// A half-line for Space.rayCast: the ray keeps its own origin and direction vectors (changing them
// updates the ray) and casts up to its greatest distance, +infinity when made.
#pragma once

#include <memory>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_Ray;
}

namespace kite::geom {

class Vec2;

class Ray : public runtime::Object {
    RUNTIME_CLASS(Ray);

public:
    // The arguments are copied, never kept; weak ones are consumed. The direction need not be unit.
    Ray(Vec2* origin, Vec2* direction);
    ~Ray() override;

    [[nodiscard]] runtime::Ref<Vec2> get_origin() const;
    [[nodiscard]] runtime::Ref<Vec2> get_direction() const;

    kite_impl::geom::KI_Ray* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::geom::KI_Ray> record_;
};

}  // namespace kite::geom

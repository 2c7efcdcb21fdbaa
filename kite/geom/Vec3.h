// Public 3-vector over a kite_impl::geom::KI_Vec3, recycled whole (record included) through
// KI_PubPool::poolVec3.
#pragma once

#include <memory>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_Vec3;
}

namespace kite::geom {

class Vec3 : public runtime::Object {
    RUNTIME_CLASS(Vec3);

public:
    explicit Vec3(double x = 0.0, double y = 0.0, double z = 0.0);
    ~Vec3() override;

    // From the public pool (record made mutable again, validation hook cleared) or new.
    [[nodiscard]] static runtime::Ref<Vec3> get(double x = 0.0, double y = 0.0, double z = 0.0);
    // Pools the vector; it keeps its record.
    void dispose();

    [[nodiscard]] double get_x() const;
    [[nodiscard]] double get_y() const;
    [[nodiscard]] double get_z() const;
    // Each stores the value and then runs the record's _validate hook.
    double set_x(double x);
    double set_y(double y);
    double set_z(double z);
    Vec3* setxyz(double x, double y, double z);
    // "{ x: X y: Y z: Z }", validated before each read.
    [[nodiscard]] std::string toString() const;

    kite_impl::geom::KI_Vec3* ki_inner = nullptr;
    Vec3* ki_pool = nullptr;
    bool ki_pooled = false;

private:
    [[nodiscard]] kite_impl::geom::KI_Vec3* live_() const;
    std::unique_ptr<kite_impl::geom::KI_Vec3> record_;
};

}  // namespace kite::geom

// Public 2x3 affine matrix over a kite_impl::geom::KI_Mat23: (x, y) maps to
// (a*x + b*y + tx, c*x + d*y + ty). Shape.transform takes one; a circle accepts only matrices
// that are equiorthogonal (rotation or reflection with one uniform scale).
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace kite_impl::geom {
struct KI_Mat23;
}

namespace kite::geom {

class Mat23 : public runtime::Object {
    RUNTIME_CLASS(Mat23);

public:
    explicit Mat23(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0);
    ~Mat23() override;

    [[nodiscard]] double get_a() const;
    [[nodiscard]] double get_b() const;
    [[nodiscard]] double get_c() const;
    [[nodiscard]] double get_d() const;
    [[nodiscard]] double get_tx() const;
    [[nodiscard]] double get_ty() const;
    // Each write is reported to the record's owner.
    double set_a(double v);
    double set_b(double v);
    double set_c(double v);
    double set_d(double v);
    double set_tx(double v);
    double set_ty(double v);

    // Too ill-conditioned to use, against Config.illConditionedThreshold read now.
    [[nodiscard]] bool singular() const;
    // A rotation or reflection with one uniform scale, within Config.epsilon.
    [[nodiscard]] bool equiorthogonal() const;
    [[nodiscard]] std::string toString() const;

    kite_impl::geom::KI_Mat23* ki_inner = nullptr;

private:
    double write_(double kite_impl::geom::KI_Mat23::*entry, double v);
};

}  // namespace kite::geom

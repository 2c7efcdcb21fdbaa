#include "heron/geom/Matrix.h"

#include <cmath>

namespace heron::geom {

runtime::Ref<Matrix> Matrix::clone() const { return runtime::make<Matrix>(a, b, c, d, tx, ty); }

void Matrix::concat(const Matrix& m) {
    // Each pair reads what m holds at that moment, so concat with itself uses the new a and b.
    const double a1 = a * m.a + b * m.c;
    b = a * m.b + b * m.d;
    a = a1;
    const double c1 = c * m.a + d * m.c;
    d = c * m.b + d * m.d;
    c = c1;
    const double tx1 = (tx * m.a + ty * m.c) + m.tx;
    ty = (tx * m.b + ty * m.d) + m.ty;
    tx = tx1;
}

void Matrix::copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }

bool Matrix::equals(const Matrix* m) const {
    return m && tx == m->tx && ty == m->ty && a == m->a && b == m->b && c == m->c && d == m->d;
}

void Matrix::identity() { setTo(1, 0, 0, 1, 0, 0); }

Matrix& Matrix::invert() {
    const double det = a * d - b * c;
    if (det == 0) {
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
        return *this;
    }
    const double r = 1.0 / det;
    const double a1 = d * r;
    const double b1 = -(b * r);
    const double c1 = -(c * r);
    const double d1 = a * r;
    const double tx1 = -(a1 * tx) - c1 * ty;
    const double ty1 = -(b1 * tx) - d1 * ty;
    setTo(a1, b1, c1, d1, tx1, ty1);
    return *this;
}

void Matrix::rotate(double theta) {
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    setTo(a * cs - b * sn, a * sn + b * cs, c * cs - d * sn, c * sn + d * cs, tx * cs - ty * sn, tx * sn + ty * cs);
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

wren::math::Matrix3& Matrix::__toMatrix3() const {
    __matrix3.set_a(a);
    __matrix3.set_b(b);
    __matrix3.set_c(c);
    __matrix3.set_d(d);
    __matrix3.set_tx(tx);
    __matrix3.set_ty(ty);
    return __matrix3;
}

}  // namespace heron::geom

#include "heron/geom/Matrix.h"

#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"

#include <cmath>

namespace heron::geom {

runtime::Ref<wren::utils::ObjectPool<Matrix>> Matrix::__pool = runtime::make<wren::utils::ObjectPool<Matrix>>(
    [] { return runtime::make<Matrix>(); }, [](Matrix* m) { m->identity(); });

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

template class wren::utils::ObjectPool<heron::geom::Matrix>;

RUNTIME_REGISTER_CLASS(heron::geom::Matrix, "heron.geom.Matrix", runtime::Object) {
    using heron::geom::Matrix;
    using runtime::Args;
    using runtime::Value;
    auto other = [](Args a) { return runtime::argOr<runtime::Ref<Matrix>>(a, 0, nullptr); };
    // The operations that read the other one through refuse a null.
    auto required = [](Args a) { return runtime::arg<runtime::Ref<Matrix>>(a, 0); };
    c.field("a", &Matrix::a).field("b", &Matrix::b).field("c", &Matrix::c).field("d", &Matrix::d);
    c.field("tx", &Matrix::tx).field("ty", &Matrix::ty);
    c.method("clone", &Matrix::clone)
        .method("identity", &Matrix::identity)
        .method("rotate", &Matrix::rotate)
        .method("scale", &Matrix::scale)
        .method("setTo", &Matrix::setTo)
        .method("translate", &Matrix::translate);
    c.method("concat", 1, [required](Matrix& m, Args a) -> Value {
        m.concat(*required(a));
        return Value();
    });
    c.method("copyFrom", 1, [required](Matrix& m, Args a) -> Value {
        m.copyFrom(*required(a));
        return Value();
    });
    c.method("equals", 1, [other](Matrix& m, Args a) -> Value { return m.equals(other(a).get()); });
    c.method("invert", 0, [](Matrix& m, Args) -> Value { return Value(&m.invert()); });
    // The shared 3×3 target reads as its nine single-precision values.
    c.method("__toMatrix3", 0, [](Matrix& m, Args) -> Value { return Value(m.__toMatrix3().array()); });
    c.staticField("__identity", &Matrix::__identity);
    c.staticField("__pool", &Matrix::__pool);
    // Written by name as nine single-precision values: the shared target then works on that array.
    c.staticField(
        "__matrix3", [] { return Value(Matrix::__matrix3.array()); },
        [](const Value& v) { Matrix::__matrix3 = wren::math::Matrix3::fromArray(v.as<wren::utils::Float32Array>()); });
    c.constructor([](Args a) {
        return runtime::make<Matrix>(runtime::argOr(a, 0, 1.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                     runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0));
    });
}

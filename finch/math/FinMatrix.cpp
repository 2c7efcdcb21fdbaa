#include "finch/math/FinMatrix.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::math::FinMatrix, "finch.math.FinMatrix", heron::geom::Matrix) {
    using finch::math::FinMatrix;
    using runtime::Args;
    using runtime::Value;
    c.method("rotateCosSin", 2, [](FinMatrix& m, Args a) -> Value {
        return Value(m.rotateCosSin(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1)));
    });
    c.method("rotatePlus90", 0, [](FinMatrix& m, Args) -> Value { return Value(m.rotatePlus90()); });
    c.method("rotateMinus90", 0, [](FinMatrix& m, Args) -> Value { return Value(m.rotateMinus90()); });
    c.constructor([](Args a) {
        return runtime::make<FinMatrix>(runtime::argOr(a, 0, 1.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                        runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 0.0), runtime::argOr(a, 5, 0.0));
    });
}

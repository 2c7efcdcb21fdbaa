#include "kite/geom/MatMN.h"

#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_MatMN.h"
#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

RUNTIME_REGISTER_CLASS(kite::geom::MatMN, "kite.geom.MatMN", runtime::Object) {
    // The record, read by name; never written: it is this object's alone.
    c.field("ki_inner", [](kite::geom::MatMN& o) { return kite_impl::innerHandle(o, &kite::geom::MatMN::ki_inner); });
    using M = kite::geom::MatMN;
    c.constructor([](runtime::Args a) { return runtime::make<M>(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1)); });
    c.method("toString", &M::toString);
}

namespace kite::geom {

MatMN::MatMN(int32_t m, int32_t n) : record_(std::make_unique<kite_impl::geom::KI_MatMN>(m, n)) {
    ki_inner = record_.get();
    ki_inner->outer = this;
}

MatMN::~MatMN() = default;

std::string MatMN::toString() const {
    const kite_impl::geom::KI_MatMN& r = *ki_inner;
    std::string s = "{ ";
    for (int32_t i = 0; i < r.m; ++i) {
        if (i > 0) s += "; ";
        for (int32_t j = 0; j < r.n; ++j) {
            const int64_t k = int64_t(i) * r.n + j;
            s += runtime::formatFloat(k < int64_t(r.x.size()) ? r.x[size_t(k)] : 0.0) + " ";
        }
    }
    return s + "}";
}

}  // namespace kite::geom

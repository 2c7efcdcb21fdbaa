#include "kite_impl/geom/KI_MatMN.h"

namespace kite_impl::geom {

KI_MatMN::KI_MatMN(int32_t rows, int32_t cols) : m(rows), n(cols) {
    const int64_t count = int64_t(rows) * int64_t(cols);
    for (int64_t i = 0; i < count; ++i) x.push_back(0.0);
}

}  // namespace kite_impl::geom

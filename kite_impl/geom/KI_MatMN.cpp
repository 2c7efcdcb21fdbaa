#include "kite_impl/geom/KI_MatMN.h"

#include <string>

#include "runtime/Exception.h"

namespace kite_impl::geom {

KI_MatMN::KI_MatMN(int32_t rows, int32_t cols) : m(rows), n(cols) {
    const int64_t count = int64_t(rows) * int64_t(cols);
    // A size read by name may be anything; one past what memory can hold is refused, not tried.
    if (rows < 0 || cols < 0 || count > (int64_t(1) << 26)) {
        throw runtime::Exception("Invalid matrix size " + std::to_string(rows) + " x " + std::to_string(cols));
    }
    for (int64_t i = 0; i < count; ++i) x.push_back(0.0);
}

}  // namespace kite_impl::geom

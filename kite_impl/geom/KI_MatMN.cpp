#include "kite_impl/geom/KI_MatMN.h"

#include <string>

#include "runtime/Exception.h"
#include "runtime/Limits.h"

namespace kite_impl::geom {

KI_MatMN::KI_MatMN(int32_t rows, int32_t cols) : m(rows), n(cols) {
    if (rows < 0 || cols < 0) {
        throw runtime::Exception("Invalid matrix size " + std::to_string(rows) + " x " + std::to_string(cols));
    }
    // The entries are made here and the text form walks every row, even an empty one: a size read
    // by name meets the element limit in each of its factors.
    const int64_t count = runtime::limits::product({{rows, "Matrix rows"}, {cols, "Matrix columns"}},
                                                   runtime::limits::MaxElements, "Matrix entries");
    for (int64_t i = 0; i < count; ++i) x.push_back(0.0);
}

}  // namespace kite_impl::geom

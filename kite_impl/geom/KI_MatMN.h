// Internal m x n matrix behind kite::geom::MatMN; entries row after row in x.
#pragma once

#include <cstdint>
#include <vector>

namespace kite::geom {
class MatMN;
}

namespace kite_impl::geom {

struct KI_MatMN {
    kite::geom::MatMN* outer = nullptr;
    int32_t m = 0;
    int32_t n = 0;
    std::vector<double> x;

    KI_MatMN(int32_t m, int32_t n);
};

}  // namespace kite_impl::geom

// Public m x n matrix of floats over a kite_impl::geom::KI_MatMN (entries row after row), with
// its constructor and text form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace kite_impl::geom {
struct KI_MatMN;
}

namespace kite::geom {

class MatMN : public runtime::Object {
    RUNTIME_CLASS(MatMN);

public:
    MatMN(int32_t m, int32_t n);
    ~MatMN() override;

    // "{ " then the rows, separated by "; ", each entry followed by " ", then "}".
    [[nodiscard]] std::string toString() const;

    kite_impl::geom::KI_MatMN* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::geom::KI_MatMN> record_;
};

}  // namespace kite::geom

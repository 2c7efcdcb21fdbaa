#include "native/cairo/CairoHandles.h"

#include <exception>

#include "runtime/NativeEntry.h"

namespace native::cairo {

double recordNumber(const runtime::Value& record, const char* name, double fallback) {
    if (!record.isObject()) return fallback;
    runtime::Value f;
    try {
        f = runtime::native::valField(record, name);
    } catch (const std::exception&) {
        return fallback;
    }
    return f.isNumber() ? f.toFloat() : fallback;
}

bool invertible(const cairo_matrix_t& m) {
    cairo_matrix_t inverse = m;
    return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

}  // namespace native::cairo

// The measurements of one laid-out line, as a text field hands them out.
#pragma once

#include "runtime/ClassDecl.h"

namespace heron::text {

class TextLineMetrics : public runtime::Object {
    RUNTIME_CLASS(TextLineMetrics);

    TextLineMetrics(double x, double width, double height, double ascent, double descent, double leading)
        : ascent(ascent), descent(descent), height(height), leading(leading), width(width), x(x) {}

    double ascent = 0;
    double descent = 0;
    double height = 0;
    double leading = 0;
    double width = 0;
    double x = 0;
};

}  // namespace heron::text

#include "heron/text/TextLineMetrics.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::text::TextLineMetrics, "heron.text.TextLineMetrics", runtime::Object) {
    using heron::text::TextLineMetrics;
    c.field("ascent", &TextLineMetrics::ascent)
        .field("descent", &TextLineMetrics::descent)
        .field("height", &TextLineMetrics::height)
        .field("leading", &TextLineMetrics::leading)
        .field("width", &TextLineMetrics::width)
        .field("x", &TextLineMetrics::x);
}

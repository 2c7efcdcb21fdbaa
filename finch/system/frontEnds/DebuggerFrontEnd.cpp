#include "finch/system/frontEnds/DebuggerFrontEnd.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::DebuggerFrontEnd, "finch.system.frontEnds.DebuggerFrontEnd", runtime::Object) {
    using finch::system::frontEnds::DebuggerFrontEnd;
    c.field("precision", &DebuggerFrontEnd::precision);
}

#include "finch/system/frontEnds/VCRFrontEnd.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::VCRFrontEnd, "finch.system.frontEnds.VCRFrontEnd", runtime::Object) {
    using finch::system::frontEnds::VCRFrontEnd;
    c.field("paused", &VCRFrontEnd::paused).field("stepRequested", &VCRFrontEnd::stepRequested);
}

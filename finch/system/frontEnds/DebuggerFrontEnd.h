// What is left of the debugger's settings: the decimals of floats in debug strings.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::system::frontEnds {

class DebuggerFrontEnd : public runtime::Object {
    RUNTIME_CLASS(DebuggerFrontEnd);

    DebuggerFrontEnd() = default;

    int32_t precision = 3;
};

}  // namespace finch::system::frontEnds

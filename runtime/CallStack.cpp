#include "runtime/CallStack.h"

#include <execinfo.h>

#include <cstdlib>

namespace runtime {

std::string callStackText() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** names = backtrace_symbols(frames, count);
    std::string text;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i) {
        if (!text.empty()) text += '\n';
        text += "Called from ";
        text += names ? names[i] : "?";
    }
    std::free(names);
    return text;
}

}  // namespace runtime

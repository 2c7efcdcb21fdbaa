#include "runtime/Console.h"

#include <string>

#include "runtime/Utf.h"

namespace runtime {

void printLine(std::FILE* stream, std::string_view text) {
    std::string line = utf::withoutControls(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace runtime

// The one door to the terminal: every line the program prints (the log's, an uncaught error's,
// the display layer's report of an error in a listener, the native layer's) goes through
// printLine. A line may carry what came from outside (a save, an option, a file's name or
// contents), so none of it reaches the terminal as a control character that could steer it.
#pragma once

#include <cstdio>
#include <string_view>

namespace runtime {

// `text` and a line break on `stream`, flushed, with its control characters escaped but its line
// breaks and tabs kept (utf::withoutControls).
void printLine(std::FILE* stream, std::string_view text);

}  // namespace runtime

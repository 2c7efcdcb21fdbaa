// Command-line arguments (the input split at NUL bytes) -> the log level and the window
// parameters the application reads from them.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "wren/system/System.h"
#include "wren/utils/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (char c : fuzzsupport::textOf(data, size)) {
        if (c == '\0') arguments.emplace_back();
        else arguments.back() += c;
    }
    const int32_t level = wren::utils::Log::levelForArguments(arguments);
    fuzzsupport::require(level == 3 || level == 5, "the log level from arguments is 3 or 5");
    const runtime::Value attributes = runtime::Value::object();
    try {
        wren::system::System::__parseArguments(attributes, arguments);
    } catch (const runtime::Exception&) {
    }
    return 0;
}

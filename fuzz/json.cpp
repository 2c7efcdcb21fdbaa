// JSON text -> Value -> text: malformed text fails with the runtime's error, and whatever parses
// prints to a text that parses back to the same text.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runtime::Value value;
    try {
        value = runtime::json::parse(fuzzsupport::textOf(data, size));
    } catch (const runtime::Exception&) {
        return 0;
    }
    const std::string once = runtime::json::stringify(value);
    const std::string twice = runtime::json::stringify(runtime::json::parse(once));
    fuzzsupport::require(once == twice, "stringify(parse(stringify(v))) == stringify(v)");
    (void)runtime::json::stringify(value, "  ");
    return 0;
}

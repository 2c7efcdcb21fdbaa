// Form-encoded text -> URL variables: every pair becomes a field, and decoding the same text into
// an object that already has fields leaves only the text's fields.
#include "FuzzSupport.h"
#include "heron/net/URLVariables.h"
#include "runtime/Exception.h"
#include "runtime/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source(fuzzsupport::textOf(data, size));
    try {
        auto variables = heron::net::URLVariables::_new(source);
        fuzzsupport::require(variables != nullptr, "a new object is made");
        const size_t count = variables->fields().size();
        variables->set("__left_over", runtime::Value(1));
        heron::net::URLVariables::decode(*variables, source);
        fuzzsupport::require(variables->fields().size() == count, "decoding replaces every field");
        // Escaped bytes are read as UTF-8, so a text source gives text fields.
        if (!runtime::utf::isValidUtf8(source)) return 0;
        for (const auto& [name, value] : variables->fields()) {
            fuzzsupport::require(runtime::utf::isValidUtf8(name), "names are text");
            if (value.isString()) fuzzsupport::require(runtime::utf::isValidUtf8(value.asString()), "values are text");
        }
        (void)heron::net::URLVariables::urlDecode_(source);
    } catch (const runtime::Exception&) {
    }
    return 0;
}

// Save text -> the value it describes, read with the default resolver (no classes allowed), or
// the format's error.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "wren/utils/Unserializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        wren::utils::Unserializer reader{std::string(fuzzsupport::textOf(data, size))};
        for (int i = 0; i < 4; ++i) (void)reader.unserialize();
    } catch (const runtime::Exception&) {
    }
    return 0;
}

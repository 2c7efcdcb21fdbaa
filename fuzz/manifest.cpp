// Asset manifest text -> a manifest, or the reader's error for malformed text.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "wren/utils/AssetManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)wren::utils::AssetManifest::parse(std::string(fuzzsupport::textOf(data, size)), std::string("assets"));
    } catch (const runtime::Exception&) {
    }
    return 0;
}

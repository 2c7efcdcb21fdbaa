// Zip archive bytes -> an asset bundle with every entry inflated and checked, or the reader's
// error naming the fault.
#include "FuzzSupport.h"
#include "runtime/Exception.h"
#include "wren/utils/AssetBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto bundle = wren::utils::AssetBundle::fromBytes(wren::utils::Bytes::ofString(fuzzsupport::textOf(data, size)));
        fuzzsupport::require(!bundle || bundle->paths.size() >= bundle->data.size(), "every stored entry is listed");
    } catch (const runtime::Exception&) {
    }
    return 0;
}

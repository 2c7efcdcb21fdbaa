#include "wren/utils/Resource.h"

#include "runtime/Resource.h"

namespace wren::utils {

runtime::Ref<Bytes> Resource::getBytes(std::string_view name) {
    const runtime::ResourceEntry* entry = runtime::Resource::find(name);
    if (!entry) return nullptr;
    auto storage = runtime::make<BytesData>(std::vector<uint8_t>(entry->bytes, entry->bytes + entry->length));
    return runtime::make<Bytes>(entry->length, std::move(storage));
}

}  // namespace wren::utils

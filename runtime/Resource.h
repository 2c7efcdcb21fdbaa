// The named resources compiled into the executable: a table of byte blocks fixed at build time,
// looked up by exact name. The generated resource source registers its table during static
// initialisation; `wren::utils::Resource::getBytes` hands out copies.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace runtime {

struct ResourceEntry {
    std::string_view name;
    const uint8_t* bytes;
    int32_t length;
};

// Registers a static table of entries for the program's lifetime; a later table's entry of an
// existing name replaces it.
class ResourceTable {
public:
    explicit ResourceTable(std::span<const ResourceEntry> entries);
};

class Resource {
public:
    Resource() = delete;

    // The entry of exactly that name, or null. The bytes stay valid for the program's lifetime.
    [[nodiscard]] static const ResourceEntry* find(std::string_view name);
    // Every registered name, sorted.
    [[nodiscard]] static std::vector<std::string_view> listNames();
};

}  // namespace runtime

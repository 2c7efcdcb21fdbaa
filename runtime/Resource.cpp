#include "runtime/Resource.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace runtime {

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Built on first use, so a table registered from another file's static initialisation finds it.
std::unordered_map<std::string_view, const ResourceEntry*, NameHash, std::equal_to<>>& registry() {
    static std::unordered_map<std::string_view, const ResourceEntry*, NameHash, std::equal_to<>> map;
    return map;
}

}  // namespace

ResourceTable::ResourceTable(std::span<const ResourceEntry> entries) {
    for (const ResourceEntry& entry : entries) registry()[entry.name] = &entry;
}

const ResourceEntry* Resource::find(std::string_view name) {
    auto& map = registry();
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

std::vector<std::string_view> Resource::listNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, entry] : registry()) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace runtime

#include "runtime/NativeEntry.h"

#include <map>
#include <mutex>

namespace runtime::native {

namespace {
// Registration runs during static initialisation, so the table is a function-local static.
std::map<std::string, Entry, std::less<>>& registry() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void registerEntry(std::string_view name, std::string_view signature, AnyFunction function) {
    std::lock_guard lock(registryMutex());
    auto& table = registry();
    Entry entry{std::string(name), std::string(signature), function};
    table.insert_or_assign(std::string(name), std::move(entry));
}

const Entry* findEntry(std::string_view name) {
    std::lock_guard lock(registryMutex());
    auto& table = registry();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

std::vector<const Entry*> allEntries() {
    std::lock_guard lock(registryMutex());
    std::vector<const Entry*> out;
    for (auto& [name, entry] : registry()) out.push_back(&entry);
    return out;
}

}  // namespace runtime::native

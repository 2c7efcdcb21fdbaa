#include "runtime/Resource.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace runtime {

namespace {

// Names run to fifty bytes and share long prefixes ("__ASSET__:image___ASSET__..."), so a name is
// told apart by its length, its end and its middle: three loads mixed side by side cost a few
// cycles, where walking every byte made the hash a good part of a small resource's copy. Names
// that agree there still differ in the comparison that follows.
struct NameHash {
    using is_transparent = void;
    static uint64_t load(const char* at) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        return word;
    }
    size_t operator()(std::string_view s) const {
        const size_t n = s.size();
        uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        if (n >= 16) {
            const char* p = s.data();
            const uint64_t last = (load(p + n - 8) ^ 0xC4CEB9FE1A85EC53ull) * 0xFF51AFD7ED558CCDull;
            const uint64_t before = (load(p + n - 16) ^ 0xD6E8FEB86659FD93ull) * 0xC4CEB9FE1A85EC53ull;
            const uint64_t middle = (load(p + n / 2 - 4) ^ h) * 0x9FB21C651E98DF25ull;
            h = last ^ (before >> 17) ^ (middle >> 31) ^ before ^ middle;
        } else {
            uint64_t tail[2] = {0, 0};
            // An empty view may have no bytes at all, which memcpy may not be handed.
            if (n > 0) std::memcpy(tail, s.data(), n);
            h = ((tail[0] ^ h) * 0xFF51AFD7ED558CCDull) ^ ((tail[1] ^ n) * 0xC4CEB9FE1A85EC53ull);
        }
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// An open-addressed table of a power-of-two size kept at most half full: a lookup is one hash, a
// mask and usually one comparison. Built on first use, so a table registered from another file's
// static initialisation finds it.
class Registry {
public:
    void add(const ResourceEntry* entry) {
        if (const ResourceEntry** slot = slotOf(entry->name); slot && *slot) {
            *slot = entry;
            return;
        }
        if ((count_ + 1) * 2 > slots_.size()) grow();
        *slotOf(entry->name) = entry;
        ++count_;
    }

    [[nodiscard]] const ResourceEntry* find(std::string_view name) const {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = NameHash{}(name) & mask;; i = (i + 1) & mask) {
            const ResourceEntry* entry = slots_[i];
            if (!entry || entry->name == name) return entry;
        }
    }

    [[nodiscard]] std::vector<std::string_view> names() const {
        std::vector<std::string_view> names;
        for (const ResourceEntry* entry : slots_) {
            if (entry) names.push_back(entry->name);
        }
        return names;
    }

private:
    // The slot holding that name, else the empty slot where it would go; null for an empty table.
    const ResourceEntry** slotOf(std::string_view name) {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = NameHash{}(name) & mask;; i = (i + 1) & mask) {
            if (!slots_[i] || slots_[i]->name == name) return &slots_[i];
        }
    }

    void grow() {
        std::vector<const ResourceEntry*> old(std::max<size_t>(slots_.size() * 2, 64), nullptr);
        old.swap(slots_);
        for (const ResourceEntry* entry : old) {
            if (entry) *slotOf(entry->name) = entry;
        }
    }

    std::vector<const ResourceEntry*> slots_;
    size_t count_ = 0;
};

Registry& registry() {
    static Registry table;
    return table;
}

}  // namespace

ResourceTable::ResourceTable(std::span<const ResourceEntry> entries) {
    for (const ResourceEntry& entry : entries) registry().add(&entry);
}

const ResourceEntry* Resource::find(std::string_view name) { return registry().find(name); }

std::vector<std::string_view> Resource::listNames() {
    std::vector<std::string_view> names = registry().names();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace runtime

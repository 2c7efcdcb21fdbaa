#include "runtime/Links.h"

#include <cstddef>
#include <cstdint>

namespace runtime {

namespace {

// The objects a walk has expanded, in a table that is emptied by the slots it used, so a walk
// costs what it visits, not what the largest walk before it left behind.
class SeenSet {
public:
    void clear() noexcept {
        for (uint32_t slot : used_) slots_[slot] = nullptr;
        used_.clear();
    }

    // False when the object was in already.
    bool insert(const Object* object) {
        if ((used_.size() + 1) * 2 > slots_.size()) grow();
        const size_t mask = slots_.size() - 1;
        for (size_t slot = hash(object) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == object) return false;
            if (!slots_[slot]) {
                slots_[slot] = object;
                used_.push_back(static_cast<uint32_t>(slot));
                return true;
            }
        }
    }

private:
    static size_t hash(const Object* object) noexcept {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull >> 16);
    }

    void grow() {
        std::vector<const Object*> kept;
        kept.reserve(used_.size());
        for (uint32_t slot : used_) kept.push_back(slots_[slot]);
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
        used_.clear();
        for (const Object* object : kept) insert(object);
    }

    std::vector<const Object*> slots_;
    std::vector<uint32_t> used_;
};

struct WalkBuffers {
    std::vector<const Object*> pending;
    SeenSet seen;
};

thread_local WalkBuffers buffers;

// Whether a path of one link or more from `from` reaches `target`.
bool walkReaches(const Object* from, const Object* target, LinkWay way) {
    std::vector<const Object*>& pending = buffers.pending;
    pending.clear();
    LinkSink sink(pending);
    from->followedLinks_(way, sink);
    // The common case: a leaf. No table is touched.
    if (pending.empty()) return false;
    SeenSet& seen = buffers.seen;
    seen.clear();
    seen.insert(from);
    bool found = false;
    while (!pending.empty()) {
        const Object* current = pending.back();
        pending.pop_back();
        if (current == target) {
            found = true;
            break;
        }
        // Links written by name can share objects: each is walked once, so a walk costs what it reaches.
        if (seen.insert(current)) current->followedLinks_(way, sink);
    }
    pending.clear();
    seen.clear();
    return found;
}

}  // namespace

bool linkWouldLoop(const Object* holder, const Object* linked, LinkWay way) {
    if (!holder || !linked) return false;
    if (holder == linked) return true;
    return walkReaches(linked, holder, way);
}

bool liesOnLoop(const Object* object, LinkWay way) { return object && walkReaches(object, object, way); }

}  // namespace runtime

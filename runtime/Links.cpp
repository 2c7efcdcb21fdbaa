#include "runtime/Links.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>

#include "runtime/Limits.h"
#include "runtime/Value.h"

// Every object keeps a height: at least one more than that of everything it walks down into or
// that walks up to it, and at most the limit. A link from a taller holder to a lower object needs
// nothing more: nothing below can reach back up, and no walk grows. Otherwise the holder and, as
// far as needed, what holds it are raised, by a walk up from the holder that ends at the objects
// already tall enough: it meets the linked object only when the link would close a loop, and
// passes the limit only when the walks would nest too deep. The walk up finds a holder through the
// links the object lists up, or through the record of holders it does not list, kept aside. So the
// check costs what the link spans upward, never the size of what it brings along: a chain added
// under a new top costs one step, a leaf added at the bottom of a chain one step per ancestor it
// raises.
//
// A walk that raises a chain of objects raises them with room to spare, as far as the objects above
// and the limit allow and at most as many as it raised, so that the links that follow at the
// chain's bottom stop their walks sooner: heights are bounds, never the exact nesting, and a link
// is refused on them only after they are brought down to what exists (below).
//
// Heights stay where a structure once was tall. A link they would refuse is asked again on what
// exists: the holders recorded aside that have let go are struck off, and the linked object's
// heights are brought down to what lies below it now, which costs what lies below it, once. What
// lies below an object is what it walks down into and what walks up to it: the objects that walk
// up to one that does not list them down are recorded aside too, so that every height comes down.

namespace runtime {

// The heights and marks live in the room Object has beside its count.
static_assert(sizeof(Object) == 3 * sizeof(void*), "the link record must fit beside the reference count");
static_assert(limits::MaxLinkDepth < UINT16_MAX / 4, "heights are kept in 16 bits, with room for a walk past the limit");

// What runtime/Links.cpp keeps in an object.
struct LinkBook_ {
    static int32_t height(const Object* o) noexcept { return o->linkHeight_; }
    static void setHeight(const Object* o, int32_t h) noexcept { o->linkHeight_ = static_cast<uint16_t>(h); }
    static bool marked(const Object* o, uint8_t mark) noexcept { return (o->linkMarks_ & mark) != 0; }
    static void mark(const Object* o, uint8_t mark) noexcept { o->linkMarks_ = static_cast<uint8_t>(o->linkMarks_ | mark); }
    static void unmark(const Object* o, uint8_t mark) noexcept {
        o->linkMarks_ = static_cast<uint8_t>(o->linkMarks_ & ~mark);
    }
};

namespace {

using Book = LinkBook_;

// Holders of the object recorded aside, for links the object does not list up.
constexpr uint8_t kHeldAside = 1;
// Objects that walk up to the object recorded aside, for links the object does not list down.
constexpr uint8_t kWalkedUpUnlisted = 2;

using Recorded = std::vector<Weak<const Object>>;

// Objects recorded aside, by the object they link to: its holders, or what walks up to it.
// Objects come and go under the same holders (a group's members are made, recycled and dropped
// every turn), so an entry let go keeps its node and its list's room for the next object
// recorded: a warm link asks for no memory.
class LinksAside {
public:
    using Table = std::unordered_map<const Object*, Recorded>;

    Recorded& of(const Object* object) {
        auto found = table_.find(object);
        if (found != table_.end()) return found->second;
        if (spareCount_ == 0) return table_[object];
        Table::node_type node = std::move(spare_[--spareCount_]);
        node.key() = object;
        return table_.insert(std::move(node)).position->second;
    }
    [[nodiscard]] Table::iterator find(const Object* object) { return table_.find(object); }
    [[nodiscard]] Table::iterator end() noexcept { return table_.end(); }
    // Asks for no memory, so that an object's end can let go of its record.
    void erase(Table::iterator at) noexcept {
        Table::node_type node = table_.extract(at);
        if (spareCount_ == spare_.size()) return;
        node.mapped().clear();
        spare_[spareCount_++] = std::move(node);
    }
    void erase(const Object* object) noexcept {
        auto found = table_.find(object);
        if (found != table_.end()) erase(found);
    }

private:
    Table table_;
    // As many as the objects that come and go at once in a turn; past them a node is freed.
    std::array<Table::node_type, 256> spare_;
    size_t spareCount_ = 0;
};

// One thread runs the system. Never destroyed: objects that outlive the statics forget their
// records here as they go.
LinksAside& holdersAside() {
    static auto* table = new LinksAside();
    return *table;
}

LinksAside& walkersAside() {
    static auto* table = new LinksAside();
    return *table;
}

// Objects, each once, in a table that is emptied by the slots it used, so that a walk costs what
// it visits, not what the largest walk before it left behind. Each object carries a number.
class ObjectTable {
public:
    void clear() noexcept {
        for (uint32_t slot : used_) slots_[slot] = {};
        used_.clear();
    }
    [[nodiscard]] bool empty() const noexcept { return used_.empty(); }

    // The number kept for `object`, made `fresh` when the object is new to the table.
    int32_t& at(const Object* object, int32_t fresh, bool* added = nullptr) {
        if ((used_.size() + 1) * 2 > slots_.size()) grow();
        const size_t mask = slots_.size() - 1;
        for (size_t slot = hash(object) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot].object == object) {
                if (added) *added = false;
                return slots_[slot].number;
            }
            if (!slots_[slot].object) {
                slots_[slot] = {object, fresh};
                used_.push_back(static_cast<uint32_t>(slot));
                if (added) *added = true;
                return slots_[slot].number;
            }
        }
    }
    [[nodiscard]] const int32_t* find(const Object* object) const noexcept {
        if (slots_.empty()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t slot = hash(object) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot].object == object) return &slots_[slot].number;
            if (!slots_[slot].object) return nullptr;
        }
    }
    // False when the object was in already.
    bool insert(const Object* object) {
        bool added = false;
        at(object, 0, &added);
        return added;
    }
    template <class F>
    void forEach(F f) const {
        for (uint32_t slot : used_) f(slots_[slot].object, slots_[slot].number);
    }

private:
    struct Slot {
        const Object* object = nullptr;
        int32_t number = 0;
    };

    static size_t hash(const Object* object) noexcept {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull >> 16);
    }

    void grow() {
        std::vector<Slot> kept;
        kept.reserve(used_.size());
        for (uint32_t slot : used_) kept.push_back(slots_[slot]);
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, Slot{});
        used_.clear();
        for (const Slot& s : kept) at(s.object, s.number);
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> used_;
};

void listLinks(const Object* object, LinkWay way, std::vector<const Object*>& out) {
    out.clear();
    LinkSink sink(out);
    object->followedLinks_(way, sink);
}

bool listsLink(const Object* object, LinkWay way, const Object* linked, std::vector<const Object*>& scratch) {
    listLinks(object, way, scratch);
    const bool found = std::find(scratch.begin(), scratch.end(), linked) != scratch.end();
    scratch.clear();
    return found;
}

// What one admission works in; grown once, then reused without allocating.
struct AdmitBuffers {
    // What a raise's plan lists (RaisePlan).
    ObjectTable planned;
    std::vector<const Object*> chain;
    struct Pending {
        int32_t key;  // the object's height before the raise: lower ones are raised first
        int32_t need;
        const Object* object;
    };
    std::vector<Pending> pending;
    std::vector<const Object*> above;
    std::vector<const Object*> scratch;
    // The walk down that lowers heights.
    ObjectTable seen;
    struct Frame {
        const Object* object;
        size_t next;
        size_t end;
        size_t begin;
    };
    std::vector<Frame> frames;
    std::vector<const Object*> below;
};

// Set once this thread's kept buffers are gone: a handler run at exit comes after them.
thread_local bool keptBuffersGone = false;

struct KeptBuffers {
    AdmitBuffers buffers;
    ~KeptBuffers() { keptBuffersGone = true; }
};

// The thread's kept buffers, or, once they are gone, `own`, made for this admission alone.
AdmitBuffers& admitBuffers(std::unique_ptr<AdmitBuffers>& own) {
    if (keptBuffersGone) {
        own = std::make_unique<AdmitBuffers>();
        return *own;
    }
    thread_local KeptBuffers kept;
    return kept.buffers;
}

// Records `other` beside `object` in `table`, and marks `object` as having a record there.
void recordIn(LinksAside& table, uint8_t mark, const Object* object, const Object* other) {
    Recorded& recorded = table.of(object);
    Book::mark(object, mark);
    // Objects gone since are dropped here, so that the list stays as long as the live ones.
    recorded.erase(std::remove_if(recorded.begin(), recorded.end(), [](const Weak<const Object>& h) { return !h.get(); }),
                   recorded.end());
    for (const Weak<const Object>& h : recorded) {
        if (h.get() == other) return;
    }
    recorded.emplace_back(other);
}

void recordAside(const Object* holder, const Object* linked) { recordIn(holdersAside(), kHeldAside, linked, holder); }

void recordWalker(const Object* holder, const Object* walker) { recordIn(walkersAside(), kWalkedUpUnlisted, holder, walker); }

// Appends what walks up to `object` unlisted and still does: the others are struck from the record.
void listWalkers(const Object* object, std::vector<const Object*>& out, std::vector<const Object*>& scratch) {
    if (!Book::marked(object, kWalkedUpUnlisted)) return;
    auto found = walkersAside().find(object);
    if (found == walkersAside().end()) {
        Book::unmark(object, kWalkedUpUnlisted);
        return;
    }
    Recorded& walkers = found->second;
    for (size_t i = 0; i < walkers.size();) {
        const Object* walker = walkers[i].get();
        if (walker && listsLink(walker, LinkWay::Up, object, scratch)) {
            out.push_back(walker);
            ++i;
        } else {
            walkers.erase(walkers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (walkers.empty()) {
        walkersAside().erase(found);
        Book::unmark(object, kWalkedUpUnlisted);
    }
}

// Appends what `object` has above it: what it walks up to, and the holders recorded aside. With
// `validate`, a holder recorded aside that no longer links to the object is struck from the record
// and left out, so that only links that exist lead the walk up.
void listAbove(const Object* object, bool validate, AdmitBuffers& b) {
    LinkSink sink(b.above);
    object->followedLinks_(LinkWay::Up, sink);
    if (!Book::marked(object, kHeldAside)) return;
    auto found = holdersAside().find(object);
    if (found == holdersAside().end()) {
        Book::unmark(object, kHeldAside);
        return;
    }
    Recorded& holders = found->second;
    for (size_t i = 0; i < holders.size();) {
        const Object* holder = holders[i].get();
        if (holder && (!validate || listsLink(holder, LinkWay::Down, object, b.scratch))) {
            b.above.push_back(holder);
            ++i;
        } else {
            holders.erase(holders.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (holders.empty()) {
        holdersAside().erase(found);
        Book::unmark(object, kHeldAside);
    }
}

// A raise that a link needs, as planned: its verdict, and for a link admitted, the heights to set.
// The chain is raised one after another, from the holder up, and may go `room` above its need:
// what the object it stops under has to spare, or what the limit leaves once it reaches the top,
// none where the walk branched. Past a branch, each object planned gets the height planned for it.
// What it lists lives in the admission's buffers, until the next plan.
struct RaisePlan {
    LinkVerdict verdict = LinkVerdict::Admitted;
    std::span<const Object* const> chain;
    int32_t room = 0;
    const ObjectTable* planned = nullptr;
};

// The raise that a link from `holder` to `linked` needs: a walk up from the holder that stops at
// objects already tall enough. It meets `linked` only when the link closes a loop. Past the limit it
// goes on only with `validate`, on links known to exist (which hold no loop, so it ends), so that a
// loop is told from a link that is merely too deep. Up a chain, where each object has one above
// it, the walk steps from one to the next, each joining the plan's chain; where objects have
// several above, it takes the lowest first, from a heap, so that each is planned once for all it
// must clear.
RaisePlan planRaise(const Object* holder, const Object* linked, bool validate, AdmitBuffers& b) {
    b.chain.clear();
    b.planned.clear();
    b.pending.clear();
    const auto refused = [](LinkVerdict verdict) {
        return RaisePlan{.verdict = verdict, .chain = {}, .room = 0, .planned = nullptr};
    };
    const auto admitted = [&b](int32_t room) {
        return RaisePlan{.verdict = LinkVerdict::Admitted, .chain = b.chain, .room = room, .planned = &b.planned};
    };
    const int32_t limit = limits::MaxLinkDepth;
    // The furthest a walk up over existing links can take the need: every path is within the limit.
    const int32_t ceiling = 2 * limit + 2;
    bool tooDeep = false;
    // Whether the walk goes on from `object`, which must be raised to `need`.
    const auto raises = [&](const Object* object, int32_t need, int32_t current, LinkVerdict& stop) {
        if (current >= need) return false;
        if (object == linked) {
            stop = LinkVerdict::Loops;
            return false;
        }
        if (need > limit) {
            tooDeep = true;
            return validate && need <= ceiling;
        }
        return true;
    };
    LinkVerdict stop = LinkVerdict::Admitted;
    const Object* at = holder;
    int32_t need = Book::height(linked) + 1;
    while (true) {
        const int32_t current = Book::height(at);
        if (!raises(at, need, current, stop)) {
            if (stop != LinkVerdict::Admitted) return refused(stop);
            if (tooDeep) return refused(LinkVerdict::TooDeep);
            return admitted(current - need);
        }
        b.chain.push_back(at);
        b.above.clear();
        listAbove(at, validate, b);
        if (b.above.size() != 1) break;
        at = b.above.front();
        ++need;
    }
    const int32_t room = b.above.empty() && !tooDeep ? limit - need : 0;
    // Lowest height first, and of one object the greatest need first: what an object must clear
    // comes from below it, all of it in the heap before the object comes up, so it is listed once.
    const auto later = [](const AdmitBuffers::Pending& x, const AdmitBuffers::Pending& y) {
        return x.key != y.key ? x.key > y.key : x.need < y.need;
    };
    const auto push = [&](const Object* object, int32_t objectNeed) {
        b.pending.push_back({Book::height(object), objectNeed, object});
        std::push_heap(b.pending.begin(), b.pending.end(), later);
    };
    for (const Object* above : b.above) push(above, need + 1);
    while (!b.pending.empty()) {
        std::pop_heap(b.pending.begin(), b.pending.end(), later);
        const AdmitBuffers::Pending next = b.pending.back();
        b.pending.pop_back();
        const int32_t* planned = b.planned.find(next.object);
        if (!raises(next.object, next.need, planned ? *planned : Book::height(next.object), stop)) {
            if (stop != LinkVerdict::Admitted) return refused(stop);
            continue;
        }
        b.planned.at(next.object, 0) = next.need;
        b.above.clear();
        listAbove(next.object, validate, b);
        for (const Object* above : b.above) push(above, next.need + 1);
    }
    return tooDeep ? refused(LinkVerdict::TooDeep) : admitted(room);
}

// Sets the heights an admitted plan lists. A chain raised k objects at once gives them room for the
// k - 1 links like this one that may follow below it, within what lies above: a chain grown from
// the top down (each link at the bottom) then costs n log n steps in all instead of n^2 / 2.
void raise(const RaisePlan& plan, const Object* linked) {
    const auto spare = static_cast<int32_t>(plan.chain.size()) - 1;
    int32_t height = Book::height(linked) + std::max(0, std::min(plan.room, spare));
    for (const Object* object : plan.chain) Book::setHeight(object, ++height);
    plan.planned->forEach([](const Object* object, int32_t planned) { Book::setHeight(object, planned); });
}

// Brings the heights of `root` and what lies below it down to what the links below now need:
// they stay where a structure once was taller. Post-order, on the heap.
void lowerBelow(const Object* root, AdmitBuffers& b) {
    b.seen.clear();
    b.frames.clear();
    b.below.clear();
    const auto open = [&b](const Object* object) {
        const size_t begin = b.below.size();
        LinkSink sink(b.below);
        object->followedLinks_(LinkWay::Down, sink);
        listWalkers(object, b.below, b.scratch);
        b.frames.push_back({object, begin, b.below.size(), begin});
    };
    b.seen.insert(root);
    open(root);
    while (!b.frames.empty()) {
        AdmitBuffers::Frame& top = b.frames.back();
        if (top.next < top.end) {
            const Object* child = b.below[top.next++];
            if (b.seen.insert(child)) open(child);
            continue;
        }
        int32_t height = 0;
        for (size_t i = top.begin; i < top.end; ++i) height = std::max(height, Book::height(b.below[i]) + 1);
        if (height < Book::height(top.object)) Book::setHeight(top.object, height);
        b.below.resize(top.begin);
        b.frames.pop_back();
    }
    b.seen.clear();
}

}  // namespace

void forgetLinks_(const Object* object) noexcept {
    if (Book::marked(object, kHeldAside)) holdersAside().erase(object);
    if (Book::marked(object, kWalkedUpUnlisted)) walkersAside().erase(object);
}

std::string linkTooDeepText() {
    return "Links cannot nest the walks over them past their limit of " + std::to_string(limits::MaxLinkDepth) + " links";
}

int32_t linkHeight(const Object* object) noexcept { return object ? Book::height(object) : 0; }

LinkVerdict tryAdmitLink(const Object* holder, const Object* linked, LinkKind kind) {
    if (!holder || !linked) return LinkVerdict::Admitted;
    if (holder == linked) return LinkVerdict::Loops;
    if (Book::height(holder) <= Book::height(linked)) {
        std::unique_ptr<AdmitBuffers> own;
        AdmitBuffers& b = admitBuffers(own);
        RaisePlan plan = planRaise(holder, linked, false, b);
        // The quick walk may have gone up through a holder recorded aside that has let go since,
        // or found the link too deep for heights a structure once had: asked again on what exists.
        if (plan.verdict == LinkVerdict::Loops) plan = planRaise(holder, linked, true, b);
        if (plan.verdict == LinkVerdict::TooDeep) {
            lowerBelow(linked, b);
            plan = planRaise(holder, linked, true, b);
        }
        if (plan.verdict == LinkVerdict::Admitted) raise(plan, linked);
        b.chain.clear();
        b.planned.clear();
        if (plan.verdict != LinkVerdict::Admitted) return plan.verdict;
    }
    if (kind == LinkKind::Unlisted) recordAside(holder, linked);
    else if (kind == LinkKind::WalkedUp) recordWalker(holder, linked);
    return LinkVerdict::Admitted;
}

LinkSnapshot snapshotLinks(const Object& holder) {
    LinkSnapshot snapshot;
    {
        LinkSink down(snapshot.down);
        holder.followedLinks_(LinkWay::Down, down);
    }
    LinkSink up(snapshot.up);
    holder.followedLinks_(LinkWay::Up, up);
    snapshot.held.reserve(snapshot.down.size() + snapshot.up.size());
    for (const Object* linked : snapshot.down) snapshot.held.emplace_back(linked);
    for (const Object* linked : snapshot.up) snapshot.held.emplace_back(linked);
    return snapshot;
}

LinkVerdict admitWrittenLinks(const Object& holder, const LinkSnapshot& before) {
    // Its own buffers: a write by name may run inside a setter that another write by name called.
    const LinkSnapshot after = snapshotLinks(holder);
    std::vector<const Object*> scratch;
    // Sorted copies for the lookups, so that a list of many costs n log n.
    const auto sorted = [](std::vector<const Object*> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    const auto in = [](const std::vector<const Object*>& list, const Object* object) {
        return std::binary_search(list.begin(), list.end(), object);
    };
    const std::vector<const Object*> downBefore = sorted(before.down), downAfter = sorted(after.down);
    const std::vector<const Object*> upBefore = sorted(before.up), upAfter = sorted(after.up);
    for (size_t i = 0; i < downAfter.size(); ++i) {
        const Object* linked = downAfter[i];
        if ((i > 0 && downAfter[i - 1] == linked) || in(downBefore, linked)) continue;
        const bool listed = listsLink(linked, LinkWay::Up, &holder, scratch);
        const LinkVerdict verdict = tryAdmitLink(&holder, linked, listed ? LinkKind::Listed : LinkKind::Unlisted);
        if (verdict != LinkVerdict::Admitted) return verdict;
    }
    for (size_t i = 0; i < upAfter.size(); ++i) {
        const Object* above = upAfter[i];
        if ((i > 0 && upAfter[i - 1] == above) || in(upBefore, above)) continue;
        const bool listed = listsLink(above, LinkWay::Down, &holder, scratch);
        const LinkVerdict verdict = tryAdmitLink(above, &holder, listed ? LinkKind::Listed : LinkKind::WalkedUp);
        if (verdict != LinkVerdict::Admitted) return verdict;
    }
    // A link the write took from this end only: the other end still links, and a walk up must
    // still find it.
    for (const Object* taken : downBefore) {
        if (!in(downAfter, taken) && listsLink(taken, LinkWay::Up, &holder, scratch)) recordWalker(&holder, taken);
    }
    for (const Object* taken : upBefore) {
        if (!in(upAfter, taken) && listsLink(taken, LinkWay::Down, &holder, scratch)) recordAside(taken, &holder);
    }
    return LinkVerdict::Admitted;
}

}  // namespace runtime

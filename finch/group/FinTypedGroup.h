// A framework object holding other framework objects (its members) and passing update, draw,
// kill, revive and destroy on to them. Free slots (null entries) are reused before the array
// grows; `recycle` hands dead members out again, and a group with a maximum size turns into a
// ring of reused members once full. Member loops re-read the length before every visit, so
// members added or removed by a member's own update are tolerated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "finch/FinBasic.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace runtime {
class ClassInfo;
}

namespace finch::group {

// The set of a group's members by identity: open addressing over one array, so that adding a
// member allocates nothing while the array has room (`reserve` makes room ahead of time).
class MemberIndex {
public:
    [[nodiscard]] bool contains(const FinBasic* basic) const noexcept {
        if (slots_.empty() || !basic) return false;
        // Ends: the table is never more than half full, so a probe meets an empty slot.
        for (size_t i = home(basic);; i = next(i)) {
            if (slots_[i] == basic) return true;
            if (!slots_[i]) return false;
        }
    }
    void insert(const FinBasic* basic) {
        if (!basic || contains(basic)) return;
        if ((size_ + 1) * 2 > slots_.size()) rehash(std::max<size_t>(16, slots_.size() * 2));
        size_t i = home(basic);
        while (slots_[i]) i = next(i);  // at most half full: an empty slot comes
        slots_[i] = basic;
        ++size_;
    }
    void erase(const FinBasic* basic) noexcept {
        if (slots_.empty() || !basic) return;
        size_t i = home(basic);
        // Ends at the entry or at an empty slot, which a table at most half full has.
        while (slots_[i] != basic) {
            if (!slots_[i]) return;
            i = next(i);
        }
        slots_[i] = nullptr;
        --size_;
        // Entries after the gap that would no longer be found move back into it.
        for (size_t j = next(i); slots_[j]; j = next(j)) {
            const size_t want = home(slots_[j]);
            if ((j > i && (want <= i || want > j)) || (j < i && want <= i && want > j)) {
                slots_[i] = slots_[j];
                slots_[j] = nullptr;
                i = j;
            }
        }
    }
    void clear() noexcept {
        std::fill(slots_.begin(), slots_.end(), nullptr);
        size_ = 0;
    }
    // Room for this many members in all.
    void reserve(size_t count) {
        size_t want = 16;
        while (want < count * 2) want *= 2;
        if (want > slots_.size()) rehash(want);
    }

private:
    [[nodiscard]] size_t home(const FinBasic* basic) const noexcept {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(basic) >> 4) * 0x9E3779B97F4A7C15ull) & (slots_.size() - 1);
    }
    [[nodiscard]] size_t next(size_t i) const noexcept { return (i + 1) & (slots_.size() - 1); }
    void rehash(size_t capacity) {
        std::vector<const FinBasic*> old(capacity, nullptr);
        old.swap(slots_);
        size_ = 0;
        for (const FinBasic* basic : old)
            if (basic) insert(basic);
    }

    std::vector<const FinBasic*> slots_;
    size_t size_ = 0;
};

class FinTypedGroup : public FinBasic {
    RUNTIME_CLASS(FinTypedGroup);

    using Members = std::vector<runtime::Ref<FinBasic>>;
    using Factory = runtime::Function<runtime::Ref<FinBasic>()>;

    explicit FinTypedGroup(int32_t maxSize = 0);

    // Null: a warning and null. A member already in: itself, nothing changes. A full bounded
    // group: the object itself, not added. The group itself, or anything that holds it: the
    // runtime's error (see refuseMember_).
    runtime::Ref<FinBasic> add(const runtime::Ref<FinBasic>& basic);
    // Null for a non-member, a null argument or a destroyed group.
    runtime::Ref<FinBasic> remove(const runtime::Ref<FinBasic>& basic, bool splice = false);
    runtime::Ref<FinBasic> recycle(const runtime::ClassInfo* objectClass = nullptr, const Factory& objectFactory = nullptr,
                                   bool force = false, bool revive = true);
    // With `force`, only members of exactly `objectClass`.
    runtime::Ref<FinBasic> getFirstAvailable(const runtime::ClassInfo* objectClass = nullptr, bool force = false);
    [[nodiscard]] int32_t getFirstNull() const;
    // -1 when no entry is set.
    [[nodiscard]] int32_t countLiving() const;
    void killMembers();
    void reviveMembers();

    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    int32_t set_maxSize(int32_t size);

    virtual void onMemberAdd(const runtime::Ref<FinBasic>& basic);
    virtual void onMemberRemove(const runtime::Ref<FinBasic>& basic);

    [[nodiscard]] bool isMember(const FinBasic* basic) const { return basic && memberIndex_.contains(basic); }
    // Room for this many members, so that adding up to that many allocates nothing.
    void reserve(size_t count);
    // Takes `replacement` as the member list, as a write by name does, with the identity index and
    // the length in step with it: an index left from the old list would point into freed members.
    void setMembers_(std::optional<Members> replacement);
    // Down: the members, which update, draw, kill and destroy walk.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;
    // Admits the link to `basic` (runtime/Links.h): the runtime's error when holding it would bring
    // a walk back to where it began (it is this group or holds it, through whatever the walks down
    // follow) or nest the walks too deep.
    virtual void refuseMember_(const FinBasic* basic) const;
    // The refusal of a member that would bring a walk back, for every group.
    static constexpr const char* memberLoopText_ = "A group cannot hold itself, directly or through its members.";

    // Null (nullopt) once the group is destroyed. Changed only through the group's operations,
    // which keep the index below in step with it.
    runtime::Nullable<Members> members = Members();
    int32_t maxSize = 0;
    int32_t length = 0;
    runtime::Ref<util::_FinSignal::FinSignal1> _memberAdded;
    runtime::Ref<util::_FinSignal::FinSignal1> _memberRemoved;
    int32_t _marker = 0;

private:
    // The members by identity, so that add's duplicate test does not walk the list.
    MemberIndex memberIndex_;
    // No free slot lies below this index, so getFirstNull does not walk the filled front.
    mutable size_t firstFree_ = 0;

    runtime::Ref<FinBasic> makeMember(const runtime::ClassInfo* objectClass, const Factory& objectFactory);
};

using FinGroup = FinTypedGroup;

}  // namespace finch::group

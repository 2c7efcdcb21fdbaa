// A framework object holding other framework objects (its members) and passing update, draw,
// kill, revive and destroy on to them. Free slots (null entries) are reused before the array
// grows; `recycle` hands dead members out again, and a group with a maximum size turns into a
// ring of reused members once full. Member loops re-read the length before every visit, so
// members added or removed by a member's own update are tolerated.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "finch/FinBasic.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace runtime {
class ClassInfo;
}

namespace finch::group {

class FinTypedGroup : public FinBasic {
    RUNTIME_CLASS(FinTypedGroup);

    using Members = std::vector<runtime::Ref<FinBasic>>;
    using Factory = runtime::Function<runtime::Ref<FinBasic>()>;

    explicit FinTypedGroup(int32_t maxSize = 0);

    // Null: a warning and null. A member already in: itself, nothing changes. A full bounded
    // group: the object itself, not added.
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

    // Null (nullopt) once the group is destroyed. Changed only through the group's operations,
    // which keep the index below in step with it.
    std::optional<Members> members = Members();
    int32_t maxSize = 0;
    int32_t length = 0;
    runtime::Ref<util::_FinSignal::FinSignal1> _memberAdded;
    runtime::Ref<util::_FinSignal::FinSignal1> _memberRemoved;
    int32_t _marker = 0;

private:
    // The members by identity, so that add's duplicate test does not walk the list.
    std::unordered_set<const FinBasic*> memberIndex_;
    // No free slot lies below this index, so getFirstNull does not walk the filled front.
    mutable size_t firstFree_ = 0;

    runtime::Ref<FinBasic> makeMember(const runtime::ClassInfo* objectClass, const Factory& objectFactory);
};

using FinGroup = FinTypedGroup;

}  // namespace finch::group

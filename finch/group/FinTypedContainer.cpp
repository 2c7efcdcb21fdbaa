#include "finch/group/FinTypedContainer.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::group {

void FinTypedContainer::refuseMember_(const FinBasic* basic) const {
    // The member names this container as its one container, which the walk up from here finds.
    runtime::admitLink(this, basic, runtime::LinkKind::Listed, memberLoopText_);
}

void FinTypedContainer::onMemberAdd(const runtime::Ref<FinBasic>& basic) {
    // Reached by name with a member this container does not hold, the hook makes the member's
    // walk up to it alone.
    runtime::admitLink(this, basic.get(), isMember(basic.get()) ? runtime::LinkKind::Listed : runtime::LinkKind::WalkedUp,
                       memberLoopText_);
    if (runtime::Ref<FinTypedContainer> previous = basic->container.lock()) previous->remove(basic);
    basic->container = this;
    FinTypedGroup::onMemberAdd(basic);
}

void FinTypedContainer::onMemberRemove(const runtime::Ref<FinBasic>& basic) {
    // Reached by name for a member still held, the hook leaves this container a holder that the
    // member no longer names.
    if (isMember(basic.get())) (void)runtime::tryAdmitLink(this, basic.get(), runtime::LinkKind::Unlisted);
    basic->container = nullptr;
    FinTypedGroup::onMemberRemove(basic);
}

}  // namespace finch::group

RUNTIME_REGISTER_CLASS(finch::group::FinTypedContainer, "finch.group.FinTypedContainer", finch::group::FinTypedGroup) {
    using finch::group::FinTypedContainer;
    c.constructor([](runtime::Args a) { return runtime::make<FinTypedContainer>(runtime::argOr(a, 0, 0)); });
}

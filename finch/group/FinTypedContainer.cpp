#include "finch/group/FinTypedContainer.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::group {

namespace {
void refuseContainerLoop(const FinBasic* member, const FinTypedContainer* container) {
    if (runtime::linkWouldLoop(member, container, runtime::LinkWay::Up)) {
        throw runtime::Exception("A group cannot hold itself, directly or through its members.");
    }
}
}  // namespace

void FinTypedContainer::refuseMember_(const FinBasic* basic) const {
    FinTypedGroup::refuseMember_(basic);
    refuseContainerLoop(basic, this);
}

void FinTypedContainer::onMemberAdd(const runtime::Ref<FinBasic>& basic) {
    refuseContainerLoop(basic.get(), this);
    if (runtime::Ref<FinTypedContainer> previous = basic->container.lock()) previous->remove(basic);
    basic->container = this;
    FinTypedGroup::onMemberAdd(basic);
}

void FinTypedContainer::onMemberRemove(const runtime::Ref<FinBasic>& basic) {
    basic->container = nullptr;
    FinTypedGroup::onMemberRemove(basic);
}

}  // namespace finch::group

RUNTIME_REGISTER_CLASS(finch::group::FinTypedContainer, "finch.group.FinTypedContainer", finch::group::FinTypedGroup) {
    using finch::group::FinTypedContainer;
    c.constructor([](runtime::Args a) { return runtime::make<FinTypedContainer>(runtime::argOr(a, 0, 0)); });
}

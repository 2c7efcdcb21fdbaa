#include "finch/group/FinTypedContainer.h"

#include "runtime/ClassInfo.h"

namespace finch::group {

void FinTypedContainer::onMemberAdd(const runtime::Ref<FinBasic>& basic) {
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

// A group that also keeps each member's `container` link, so an object belongs to at most one
// container and can leave it by itself when it is destroyed. Adding a member of another container
// takes it out of that one first (its slot there becomes null). Every state is a container.
#pragma once

#include "finch/group/FinTypedGroup.h"
#include "runtime/ClassDecl.h"

namespace finch::group {

class FinTypedContainer : public FinTypedGroup {
    RUNTIME_CLASS(FinTypedContainer);

    explicit FinTypedContainer(int32_t maxSize = 0) : FinTypedGroup(maxSize) {}

    // Refused, changing nothing, where the member's walk up to its container would come back.
    void onMemberAdd(const runtime::Ref<FinBasic>& basic) override;
    void onMemberRemove(const runtime::Ref<FinBasic>& basic) override;
    // Also the walk up from the member to this container, which it joins.
    void refuseMember_(const FinBasic* basic) const override;
};

using FinContainer = FinTypedContainer;

}  // namespace finch::group

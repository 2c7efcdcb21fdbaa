// Public interaction group: a node of the group tree; owns its record.
#pragma once

#include <memory>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace kite_impl::dynamics {
struct KI_InteractionGroup;
}

namespace kite::dynamics {

class InteractionGroup : public runtime::Object {
    RUNTIME_CLASS(InteractionGroup);

public:
    explicit InteractionGroup(bool ignore = false);
    ~InteractionGroup() override;

    // "InteractionGroup", with ":ignore" when the group ignores.
    [[nodiscard]] std::string toString() const;

    kite_impl::dynamics::KI_InteractionGroup* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::dynamics::KI_InteractionGroup> record_;
};

}  // namespace kite::dynamics

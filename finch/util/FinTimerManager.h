// The plugin that advances timers once per update step. Removal moves the last timer into the
// gap, so the order of the others is not kept. `clear` is the state switch's clean-up.
#pragma once

#include <vector>

#include "finch/FinBasic.h"
#include "finch/util/FinTimer.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace finch::util {

class FinTimerManager : public FinBasic {
    RUNTIME_CLASS(FinTimerManager);

    // Listens for the state switch until destroyed.
    FinTimerManager();

    void add(const runtime::Ref<FinTimer>& timer);
    void remove(const FinTimer* timer);
    // The timers leave the manager (a later `start` hands them back) and keep their other fields.
    void clear();
    void update(double elapsed) override;
    void destroy() override;

    std::vector<runtime::Ref<FinTimer>> _timers;

private:
    // `clear` as the state switch calls it: through a weak link, so that a manager dropped without
    // `destroy` is never reached.
    runtime::Function<void()> _clearOnSwitch;
};

}  // namespace finch::util

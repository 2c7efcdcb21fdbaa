// A state opened over another state (a pause or end-of-stage panel): updated and drawn after its
// parent, over it, and closed again without disturbing the parent. Created once however often it
// is opened; its callbacks run at every open and close.
#pragma once

#include <cstdint>

#include "finch/FinState.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace finch {

namespace system {
class FinBGSprite;
}

class FinSubState : public FinState {
    RUNTIME_CLASS(FinSubState);

    explicit FinSubState(int32_t bgColor = 0);
    ~FinSubState() override;

    // Asks the parent to close this sub-state when it is the parent's open one.
    void close();
    void destroy() override;
    // Its background first (a fill of every camera in blit mode, else the background sprite),
    // then the state's drawing.
    void draw() override;
    [[nodiscard]] int32_t get_bgColor() const override { return _bgColor; }
    // In tile mode the background sprite takes the colour, and the alpha byte as its alpha; it is
    // hidden while that is 0.
    int32_t set_bgColor(int32_t value) override;

    runtime::Function<void()> openCallback;
    runtime::Function<void()> closeCallback;
    // Weak: the parent owns its open sub-state, and a closed one kept elsewhere may outlive it.
    runtime::Weak<FinState> _parentState;
    runtime::Ref<system::FinBGSprite> _bgSprite;
    int32_t _bgColor = 0;
    bool _created = false;
};

}  // namespace finch

// A state opened over another state (a pause or end-of-stage panel): updated and drawn after its
// parent, over it, and closed again without disturbing the parent. Created once however often it
// is opened; its callbacks run at every open and close.
#pragma once

#include <cstdint>

#include "finch/FinState.h"
#include "finch/system/FinBGSprite.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace finch {

class FinSubState : public FinState {
    RUNTIME_CLASS(FinSubState);

    explicit FinSubState(int32_t bgColor = 0);

    // Asks the parent to close this sub-state when it is the parent's open one.
    void close();
    // The background colour first (over the parent), then the members.
    void draw() override;
    void destroy() override;
    [[nodiscard]] int32_t get_bgColor() const override { return _bgColor; }
    int32_t set_bgColor(int32_t value) override;

    runtime::Function<void()> openCallback;
    runtime::Function<void()> closeCallback;
    // Weak: the parent owns its open sub-state, and a closed one kept elsewhere may outlive it.
    runtime::Weak<FinState> _parentState;
    int32_t _bgColor = 0;
    // The background layer in tile render mode; blit mode fills the cameras instead.
    runtime::Ref<system::FinBGSprite> _bgSprite;
    bool _created = false;
};

}  // namespace finch

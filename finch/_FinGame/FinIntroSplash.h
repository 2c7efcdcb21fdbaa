// The splash the game object starts with when it is not told to skip it: when its outro starts
// it marks the game as just started, so the game-start signals frame the creation of the state
// after the splash rather than of the splash.
#pragma once

#include "finch/system/FinSplash.h"
#include "runtime/ClassDecl.h"

namespace finch::_FinGame {

class FinIntroSplash : public system::FinSplash {
    RUNTIME_CLASS(FinIntroSplash);

    explicit FinIntroSplash(const runtime::Value& nextState = runtime::Value());
    ~FinIntroSplash() override;

    void startOutro(const runtime::Function<void()>& onOutroComplete) override;
};

}  // namespace finch::_FinGame

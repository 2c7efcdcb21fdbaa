// Opening a sub-state over a state that stops updating is a state switch for the input managers:
// a key held across the opening is released for the sub-state, while a tap still reaches the
// state that it opened the sub-state from.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FinInputs.h"
#include "StageFixture.h"
#include "finch/FinG.h"
#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/input/FinInputState.h"
#include "finch/input/keyboard/FinKey.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/system/frontEnds/InputFrontEnd.h"

namespace {

using finch::FinG;
using finch::input::keyboard::FinKey;
using S = finch::input::FinInputState;

// A state whose update opens its sub-state when A has just been pressed.
struct Opener : finch::FinState {
    void update(double elapsed) override {
        if (FinG::keys->checkStatus(FinKey::A, S::JUST_PRESSED)) openSubState(sub);
        finch::FinState::update(elapsed);
    }
    runtime::Ref<finch::FinSubState> sub;
};

// A sub-state that records the state of A in each of its updates.
struct Watcher : finch::FinSubState {
    void update(double elapsed) override {
        seen.push_back((*FinG::keys->_keyListMap)[FinKey::A]->current);
        finch::FinSubState::update(elapsed);
    }
    std::vector<int32_t> seen;
};

struct SubStateInput : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        stage->addChild(heron::Lib::get_current());
        FinG::keys = runtime::Ref<finch::input::keyboard::FinKeyboard>(
            FinG::inputs->addInput(runtime::make<finch::input::keyboard::FinKeyboard>()));
        parent->sub = watcher;
        // The same sub-state opens again in each case.
        parent->destroySubStates = false;
    }
    void TearDown() override {
        parent->destroy();
        testsupport::dropInputManagers();
        StageFixture::TearDown();
    }
    // The key as the window reports it, through the stage to the keyboard.
    void down() { window->onKeyDown->dispatch('a', 0); }
    void up() { window->onKeyUp->dispatch('a', 0); }
    // One update step: the input managers, then the state.
    void step() {
        FinG::inputs->update();
        parent->tryUpdate(1.0 / 60);
    }

    runtime::Ref<Opener> parent = runtime::make<Opener>();
    runtime::Ref<Watcher> watcher = runtime::make<Watcher>();
};

TEST_F(SubStateInput, AKeyHeldAcrossTheOpeningIsReleasedUnlessTheParentKeepsUpdating) {
    for (const bool persistentUpdate : {false, true}) {
        SCOPED_TRACE(persistentUpdate);
        parent->persistentUpdate = persistentUpdate;
        watcher->seen.clear();
        down();
        step();
        step();
        up();
        step();
        const std::vector<int32_t> held{S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED};
        // Released by the opening: seen let go in that step and the next, as after a focus loss.
        const std::vector<int32_t> reset{S::JUST_RELEASED, S::JUST_RELEASED, S::RELEASED};
        EXPECT_EQ(watcher->seen, persistentUpdate ? held : reset);
        parent->closeSubState();
        step();
    }
}

TEST_F(SubStateInput, ATapOpensTheSubStateAndTheNextTapReachesIt) {
    down();
    up();
    step();
    ASSERT_EQ(parent->subState.get(), watcher.get()) << "the tap was seen pressed by the parent";
    step();
    down();
    up();
    step();
    step();
    step();
    EXPECT_EQ(watcher->seen, (std::vector<int32_t>{S::JUST_RELEASED, S::JUST_RELEASED, S::JUST_PRESSED,
                                                   S::JUST_RELEASED, S::RELEASED}));
}

}  // namespace

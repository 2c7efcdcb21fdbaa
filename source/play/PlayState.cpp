#include "source/play/PlayState.h"

#include <utility>

#include "finch/input/actions/FinAction.h"
#include "runtime/ClassInfo.h"
#include "source/Ctrl.h"
#include "source/menu/InGameSubState.h"

RUNTIME_REGISTER_CLASS(play::PlayState, "play.PlayState", finch::FinState) {
    using play::PlayState;
    c.constructor([](runtime::Args a) { return runtime::make<PlayState>(runtime::argOr<std::string>(a, 0, "")); });
    c.field("map", &PlayState::map);
}

namespace play {

PlayState::PlayState(std::string map) : map(std::move(map)) {}

void PlayState::update(double elapsed) {
    FinState::update(elapsed);
    // The rest of the step still runs; the pause panel takes over after it.
    if (Ctrl::menu && Ctrl::menu->triggered) openSubState(runtime::make<menu::InGameSubState>(map));
}

}  // namespace play

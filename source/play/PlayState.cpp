#include "source/play/PlayState.h"

#include <utility>

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(play::PlayState, "play.PlayState", finch::FinState) {
    using play::PlayState;
    c.constructor([](runtime::Args a) { return runtime::make<PlayState>(runtime::argOr<std::string>(a, 0, "")); });
    c.field("map", &PlayState::map);
}

namespace play {

PlayState::PlayState(std::string map) : map(std::move(map)) {}

}  // namespace play

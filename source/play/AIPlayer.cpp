#include "source/play/AIPlayer.h"

#include "runtime/ClassInfo.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(play::AIPlayer, "play.AIPlayer", play::Actor) {
    using play::AIPlayer;
    c.constructor([](runtime::Args a) {
        return runtime::make<AIPlayer>(runtime::argOr<double>(a, 0, 0.0), runtime::argOr<double>(a, 1, 0.0));
    });
}

namespace play {

AIPlayer::AIPlayer(double x, double y) : Actor(x, y) {}

void AIPlayer::update(double elapsed) {
    Actor::update(elapsed);
    if (!myTurn || !alive) return;
    if (PlayState* state = getState()) state->queueNextTurn();
}

}  // namespace play

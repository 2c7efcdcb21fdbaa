#include "source/play/Player.h"

#include <algorithm>

#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/input/actions/FinAction.h"
#include "finch/sound/FinSound.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"
#include "source/AssetPaths.h"
#include "source/Ctrl.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(play::Player, "play.Player", play::Actor) {
    using play::Player;
    c.constructor([](runtime::Args a) {
        return runtime::make<Player>(runtime::argOr<double>(a, 0, 0.0), runtime::argOr<double>(a, 1, 0.0));
    });
    c.field("chargeSound", &Player::chargeSound).field("facingRight", &Player::facingRight);
    c.field("aimHeight", &Player::aimHeight);
}

namespace play {

Player::Player(double x, double y) : Actor(x, y) {}

void Player::update(double elapsed) {
    Actor::update(elapsed);
    if (!myTurn) return;

    if (Ctrl::moveLeft->triggered) {
        moveLeft = true;
        facingRight = false;
    } else if (Ctrl::moveRight->triggered) {
        moveRight = true;
        facingRight = true;
    }

    if (Ctrl::aimUp->triggered) {
        aimHeight -= kAimRate * elapsed;
    } else if (Ctrl::aimDown->triggered) {
        aimHeight += kAimRate * elapsed;
    }
    aimHeight = std::clamp(aimHeight, -90.0, 90.0);
    aimAngle = facingRight ? aimHeight : 180 - aimHeight;

    if (Ctrl::jump->triggered) jump = true;

    if (Ctrl::chargeStart->triggered) {
        shootPower = 0;
        startChargeSound(chargeSound);
        chargingShot = true;
    }
    if (Ctrl::charging->triggered) shootPower = std::min(1.0, shootPower + elapsed);
    if (Ctrl::fire->triggered) {
        stopChargeSound(chargeSound);
        shoot();
        if (PlayState* state = getState()) state->queueNextTurn();
        shootPower = 0;
        chargingShot = false;
    }
}

}  // namespace play

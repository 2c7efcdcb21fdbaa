#include "finch/_FinGame/FinIntroSplash.h"

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "runtime/ClassInfo.h"

namespace finch::_FinGame {

FinIntroSplash::FinIntroSplash(const runtime::Value& next) : FinSplash(next) {}

FinIntroSplash::~FinIntroSplash() = default;

void FinIntroSplash::startOutro(const runtime::Function<void()>& onOutroComplete) {
    if (runtime::Ref<FinGame> game = FinG::game.lock()) game->_gameJustStarted = true;
    FinSplash::startOutro(onOutroComplete);
}

}  // namespace finch::_FinGame

RUNTIME_REGISTER_CLASS(finch::_FinGame::FinIntroSplash, "finch._FinGame.FinIntroSplash", finch::system::FinSplash) {
    using finch::_FinGame::FinIntroSplash;
    using runtime::Args;
    c.constructor([](Args a) { return runtime::make<FinIntroSplash>(runtime::arg<runtime::Value>(a, 0)); });
}

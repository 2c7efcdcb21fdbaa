#include "finch/input/FinSwipe.h"

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch::input {

FinSwipe::FinSwipe(int32_t ID, runtime::Ref<math::FinPoint> start, runtime::Ref<math::FinPoint> end, int32_t startTimeInTicks)
    : ID(ID), startPosition(std::move(start)), endPosition(std::move(end)), _startTimeInTicks(startTimeInTicks) {
    if (const FinGame* game = FinG::game.get()) _endTimeInTicks = game->ticks;
}

void FinSwipe::destroy() {
    startPosition = util::FinDestroyUtil::put(startPosition);
    endPosition = util::FinDestroyUtil::put(endPosition);
}

}  // namespace finch::input

RUNTIME_REGISTER_CLASS(finch::input::FinSwipe, "finch.input.FinSwipe", runtime::Object) {
    using finch::input::FinSwipe;
    using finch::math::FinPoint;
    using runtime::Args;
    using runtime::Ref;
    c.field("ID", &FinSwipe::ID).field("startPosition", &FinSwipe::startPosition).field("endPosition", &FinSwipe::endPosition);
    c.field("_startTimeInTicks", &FinSwipe::_startTimeInTicks).field("_endTimeInTicks", &FinSwipe::_endTimeInTicks);
    c.method("destroy", &FinSwipe::destroy);
    c.constructor([](Args a) {
        return runtime::make<FinSwipe>(runtime::arg<int32_t>(a, 0), runtime::arg<Ref<FinPoint>>(a, 1), runtime::arg<Ref<FinPoint>>(a, 2),
                                       runtime::arg<int32_t>(a, 3));
    });
}

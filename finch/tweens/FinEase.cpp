#include "finch/tweens/FinEase.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::tweens::FinEase, "finch.tweens.FinEase", runtime::Object) {
    c.staticMethod("quadIn", &finch::tweens::FinEase::quadIn);
    c.staticMethod("quadOut", &finch::tweens::FinEase::quadOut);
}

#include "finch/input/gamepad/FinTypedGamepadAnalogStick.h"

#include <cmath>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace finch::input::gamepad {

namespace {

// Raw ids are read as integers whatever number form the record holds; a value that is no 32-bit
// integer (not a number, infinite, out of range) names no control, as -1 does.
int32_t rawIdOf(const runtime::Value& v) {
    if (!v.isNumber() && !v.isBool()) return -1;
    const double id = std::trunc(v.toFloat());
    if (!(id >= -2147483648.0 && id <= 2147483647.0)) return -1;
    return runtime::toInt32(id);
}

}  // namespace

FinTypedGamepadAnalogStick::FinTypedGamepadAnalogStick(int32_t x, int32_t y, const runtime::Value& settings) : x(x), y(y) {
    if (!settings.isAnonymous()) return;
    // Only a mode's own value names one: another enumeration's value or a stray number is refused.
    if (auto v = settings.field("mode"); !v.isNull()) mode = runtime::fromValue<FinAnalogToDigitalMode>(v);
    if (auto v = settings.field("up"); !v.isNull()) rawUp = rawIdOf(v);
    if (auto v = settings.field("down"); !v.isNull()) rawDown = rawIdOf(v);
    if (auto v = settings.field("left"); !v.isNull()) rawLeft = rawIdOf(v);
    if (auto v = settings.field("right"); !v.isNull()) rawRight = rawIdOf(v);
    // A boolean or integer threshold counts as its numeric value.
    if (auto v = settings.field("threshold"); !v.isNull()) digitalThreshold = v.toFloat();
}

}  // namespace finch::input::gamepad

RUNTIME_REGISTER_CLASS(finch::input::gamepad::FinTypedGamepadAnalogStick, "finch.input.gamepad.FinTypedGamepadAnalogStick",
                       runtime::Object) {
    using finch::input::gamepad::FinTypedGamepadAnalogStick;
    using runtime::Value;
    c.field("x", &FinTypedGamepadAnalogStick::x).field("y", &FinTypedGamepadAnalogStick::y);
    c.field("rawUp", &FinTypedGamepadAnalogStick::rawUp).field("rawDown", &FinTypedGamepadAnalogStick::rawDown);
    c.field("rawLeft", &FinTypedGamepadAnalogStick::rawLeft).field("rawRight", &FinTypedGamepadAnalogStick::rawRight);
    c.field("digitalThreshold", &FinTypedGamepadAnalogStick::digitalThreshold);
    c.field("mode", &FinTypedGamepadAnalogStick::mode);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinTypedGamepadAnalogStick>(runtime::argOr(a, 0, 0), runtime::argOr(a, 1, 0), runtime::arg<Value>(a, 2));
    });
}

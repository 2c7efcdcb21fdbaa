#include "heron/ui/Keyboard.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::ui::Keyboard, "heron.ui.Keyboard", runtime::Object) {
    using heron::ui::Keyboard;
    c.staticMethod("__getCharCode", 2, [](runtime::Args a) {
        return runtime::Value(Keyboard::__getCharCode(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, false)));
    });
    c.constructor([](runtime::Args) { return runtime::make<Keyboard>(); });
}

namespace heron::ui {

int32_t Keyboard::__getCharCode(int32_t key, bool shift) {
    if (shift) {
        static constexpr int32_t kShiftedDigits[] = {41, 33, 64, 35, 36, 37, 94, 38, 42, 40};
        switch (key) {
            case 32: return 32;  // Space types a space with Shift held too
            case 186: return 58;
            case 187: return 43;
            case 188: return 60;
            case 189: return 95;
            case 190: return 62;
            case 191: return 63;
            case 192: return 126;
            case 219: return 123;
            case 220: return 124;
            case 221: return 125;
            case 222: return 34;
            default: break;
        }
        if (key >= 48 && key <= 57) return kShiftedDigits[key - 48];
        if (key >= 65 && key <= 90) return key;
    } else {
        switch (key) {
            case 8: return 8;
            case 9: return 9;
            case 13: return 13;
            case 27: return 27;
            case 32: return 32;
            case 186: return 59;
            case 187: return 61;
            case 188: return 44;
            case 189: return 45;
            case 190: return 46;
            case 191: return 47;
            case 192: return 96;
            case 219: return 91;
            case 220: return 92;
            case 221: return 93;
            case 222: return 39;
            default: break;
        }
        if (key >= 48 && key <= 57) return key;
        if (key >= 65 && key <= 90) return key + 32;
    }
    if (key >= 96 && key <= 105) return key - 48;
    switch (key) {
        case 8: return 8;
        case 13: return 13;
        case 46: return 127;
        case 106: return 42;
        case 107: return 43;
        case 108: return 44;
        case 110: return 46;  // keypad decimal types "."
        case 111: return 47;  // keypad divide types "/"
        default: return 0;
    }
}

}  // namespace heron::ui

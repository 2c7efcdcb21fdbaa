#include "finch/input/keyboard/FinKey.h"

#include "runtime/ClassInfo.h"
#include "runtime/StringMap.h"

namespace finch::input::keyboard {

const FinKey::NameTable FinKey::fromStringMap = {
    {"ANY", ANY}, {"NONE", NONE},
    {"A", A}, {"B", B}, {"C", C}, {"D", D}, {"E", E}, {"F", F}, {"G", G}, {"H", H}, {"I", I}, {"J", J}, {"K", K},
    {"L", L}, {"M", M}, {"N", N}, {"O", O}, {"P", P}, {"Q", Q}, {"R", R}, {"S", S}, {"T", T}, {"U", U}, {"V", V},
    {"W", W}, {"X", X}, {"Y", Y}, {"Z", Z},
    {"ZERO", ZERO}, {"ONE", ONE}, {"TWO", TWO}, {"THREE", THREE}, {"FOUR", FOUR}, {"FIVE", FIVE}, {"SIX", SIX},
    {"SEVEN", SEVEN}, {"EIGHT", EIGHT}, {"NINE", NINE},
    {"PAGEUP", PAGEUP}, {"PAGEDOWN", PAGEDOWN}, {"HOME", HOME}, {"END", END}, {"INSERT", INSERT},
    {"ESCAPE", ESCAPE}, {"MINUS", MINUS}, {"PLUS", PLUS}, {"DELETE", DELETE}, {"BACKSPACE", BACKSPACE},
    {"LBRACKET", LBRACKET}, {"RBRACKET", RBRACKET}, {"BACKSLASH", BACKSLASH},
    {"CAPSLOCK", CAPSLOCK}, {"SCROLL_LOCK", SCROLL_LOCK}, {"NUMLOCK", NUMLOCK},
    {"SEMICOLON", SEMICOLON}, {"QUOTE", QUOTE}, {"ENTER", ENTER}, {"SHIFT", SHIFT},
    {"COMMA", COMMA}, {"PERIOD", PERIOD}, {"SLASH", SLASH}, {"GRAVEACCENT", GRAVEACCENT},
    {"CONTROL", CONTROL}, {"ALT", ALT}, {"SPACE", SPACE},
    {"UP", UP}, {"DOWN", DOWN}, {"LEFT", LEFT}, {"RIGHT", RIGHT},
    {"TAB", TAB}, {"WINDOWS", WINDOWS}, {"MENU", MENU}, {"PRINTSCREEN", PRINTSCREEN}, {"BREAK", BREAK},
    {"F1", F1}, {"F2", F2}, {"F3", F3}, {"F4", F4}, {"F5", F5}, {"F6", F6}, {"F7", F7}, {"F8", F8}, {"F9", F9},
    {"F10", F10}, {"F11", F11}, {"F12", F12},
    {"NUMPADZERO", NUMPADZERO}, {"NUMPADONE", NUMPADONE}, {"NUMPADTWO", NUMPADTWO}, {"NUMPADTHREE", NUMPADTHREE},
    {"NUMPADFOUR", NUMPADFOUR}, {"NUMPADFIVE", NUMPADFIVE}, {"NUMPADSIX", NUMPADSIX}, {"NUMPADSEVEN", NUMPADSEVEN},
    {"NUMPADEIGHT", NUMPADEIGHT}, {"NUMPADNINE", NUMPADNINE},
    {"NUMPADMINUS", NUMPADMINUS}, {"NUMPADPLUS", NUMPADPLUS}, {"NUMPADPERIOD", NUMPADPERIOD},
    {"NUMPADMULTIPLY", NUMPADMULTIPLY}, {"NUMPADSLASH", NUMPADSLASH},
};

}  // namespace finch::input::keyboard

RUNTIME_REGISTER_CLASS(finch::input::keyboard::FinKey, "finch.input.keyboard.FinKey", runtime::Object) {
    using finch::input::keyboard::FinKey;
    c.staticField("fromStringMap", [] {
        auto map = runtime::make<runtime::StringMap>();
        for (const auto& [name, code] : FinKey::fromStringMap) map->set(name, runtime::Value(code));
        return runtime::Value(map);
    });
}

// The keyboard's vocabulary: key codes by upper-case name, plus the pseudo-codes ANY and NONE
// that the key manager's queries understand. The name table decides which keys are tracked.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::input::keyboard {

class FinKey : public runtime::Object {
    RUNTIME_CLASS(FinKey);
    FinKey() = delete;

    static constexpr int32_t ANY = -2;
    static constexpr int32_t NONE = -1;
    static constexpr int32_t A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75, L = 76,
                             M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86, W = 87, X = 88,
                             Y = 89, Z = 90;
    static constexpr int32_t ZERO = 48, ONE = 49, TWO = 50, THREE = 51, FOUR = 52, FIVE = 53, SIX = 54, SEVEN = 55,
                             EIGHT = 56, NINE = 57;
    static constexpr int32_t PAGEUP = 33, PAGEDOWN = 34, HOME = 36, END = 35, INSERT = 45;
    static constexpr int32_t ESCAPE = 27, MINUS = 189, PLUS = 187, DELETE = 46, BACKSPACE = 8;
    static constexpr int32_t LBRACKET = 219, RBRACKET = 221, BACKSLASH = 220;
    static constexpr int32_t CAPSLOCK = 20, SCROLL_LOCK = 145, NUMLOCK = 144;
    static constexpr int32_t SEMICOLON = 186, QUOTE = 222, ENTER = 13, SHIFT = 16;
    static constexpr int32_t COMMA = 188, PERIOD = 190, SLASH = 191, GRAVEACCENT = 192;
    static constexpr int32_t CONTROL = 17, ALT = 18, SPACE = 32;
    static constexpr int32_t UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39;
    static constexpr int32_t TAB = 9, WINDOWS = 15, MENU = 302, PRINTSCREEN = 301, BREAK = 19;
    static constexpr int32_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                             F10 = 121, F11 = 122, F12 = 123;
    static constexpr int32_t NUMPADZERO = 96, NUMPADONE = 97, NUMPADTWO = 98, NUMPADTHREE = 99, NUMPADFOUR = 100,
                             NUMPADFIVE = 101, NUMPADSIX = 102, NUMPADSEVEN = 103, NUMPADEIGHT = 104, NUMPADNINE = 105;
    static constexpr int32_t NUMPADMINUS = 109, NUMPADPLUS = 107, NUMPADPERIOD = 110, NUMPADMULTIPLY = 106,
                             NUMPADSLASH = 111;

    // Name to code, in the order the names were put in; built once at start-up, never changed.
    using NameTable = std::vector<std::pair<std::string, int32_t>>;
    static const NameTable fromStringMap;
};

}  // namespace finch::input::keyboard

// The key list type of the keyboard.
#pragma once

#include "finch/input/FinBaseKeyList.h"

namespace finch::input::keyboard {

class FinKeyList : public FinBaseKeyList {
    RUNTIME_CLASS(FinKeyList);

    FinKeyList(int32_t status = 0, FinKeyManager* keyManager = nullptr) : FinBaseKeyList(status, keyManager) {}
};

}  // namespace finch::input::keyboard

// The framework's keyboard (FinG.keys): one record per code of the key-name table, with the
// native key codes of some events corrected through a fixed table keyed by "charCode_keyCode".
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "finch/input/FinKeyManager.h"

namespace finch::input::keyboard {

class FinKeyboard : public FinKeyManager {
    RUNTIME_CLASS(FinKeyboard);

    FinKeyboard();

    void onKeyUp(heron::events::Event& event) override { FinKeyManager::onKeyUp(event); }
    void onKeyDown(heron::events::Event& event) override { FinKeyManager::onKeyDown(event); }
    [[nodiscard]] int32_t resolveKeyCode(heron::events::KeyboardEvent& event) override;

    std::unordered_map<std::string, int32_t> _nativeCorrection;
};

}  // namespace finch::input::keyboard

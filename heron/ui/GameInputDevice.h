// A game controller as the display layer presents it: its GUID and product name and its
// controls, six axes then fifteen buttons, plus any other index on first use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "heron/ui/GameInputControl.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::ui {

class GameInputDevice : public runtime::Object {
    RUNTIME_CLASS(GameInputDevice);

    GameInputDevice(std::string id, std::string name);

    [[nodiscard]] int32_t get_numControls() const { return static_cast<int32_t>(__controls.size()); }
    [[nodiscard]] runtime::Ref<GameInputControl> getControlAt(int32_t i) const;

    bool enabled = false;
    std::string id;
    std::string name;
    std::map<int32_t, runtime::Ref<GameInputControl>> __axis;
    std::map<int32_t, runtime::Ref<GameInputControl>> __button;
    std::vector<runtime::Ref<GameInputControl>> __controls;
};

}  // namespace heron::ui

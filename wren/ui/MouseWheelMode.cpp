#include "wren/ui/MouseWheelMode.h"

namespace wren::ui {

RUNTIME_REGISTER_ENUM(mouseWheelModeEnum, "wren.ui.MouseWheelMode",
                      {{"PIXELS", 0}, {"LINES", 0}, {"PAGES", 0}, {"UNKNOWN", 0}});

std::string toString(MouseWheelMode mode) {
    return "MouseWheelMode." + mouseWheelModeEnum().constructors().at(static_cast<size_t>(mode)).name;
}

}  // namespace wren::ui

#include "wren/ui/MouseCursor.h"

namespace wren::ui {

RUNTIME_REGISTER_ENUM(mouseCursorEnum, "wren.ui.MouseCursor",
                      {{"ARROW", 0}, {"CROSSHAIR", 0}, {"DEFAULT", 0}, {"MOVE", 0}, {"POINTER", 0},
                       {"RESIZE_NESW", 0}, {"RESIZE_NS", 0}, {"RESIZE_NWSE", 0}, {"RESIZE_WE", 0}, {"TEXT", 0},
                       {"WAIT", 0}, {"WAIT_ARROW", 0}, {"CUSTOM", 0}});

std::string toString(MouseCursor cursor) {
    return "MouseCursor." + mouseCursorEnum().constructors().at(static_cast<size_t>(cursor)).name;
}

}  // namespace wren::ui

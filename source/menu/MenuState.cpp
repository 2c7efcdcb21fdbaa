#include "source/menu/MenuState.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(menu::MenuState, "menu.MenuState", finch::FinState) {
    using menu::MenuState;
    c.constructor([](runtime::Args a) { return runtime::make<MenuState>(runtime::argOr<bool>(a, 0, false)); });
    c.field("fromSelect", &MenuState::fromSelect);
}

namespace menu {

MenuState::MenuState(bool fromSelect) : fromSelect(fromSelect) {}

}  // namespace menu

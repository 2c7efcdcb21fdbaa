#include "source/menu/AbstractStageEndSubState.h"

#include <utility>

#include "finch/FinG.h"
#include "finch/text/FinText.h"
#include "runtime/ClassInfo.h"
#include "source/AssetPaths.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuButton.h"
#include "source/menu/MenuState.h"

RUNTIME_REGISTER_CLASS(menu::AbstractStageEndSubState, "menu.AbstractStageEndSubState", finch::FinSubState) {
    using menu::AbstractStageEndSubState;
    c.constructor([](runtime::Args a) { return runtime::make<AbstractStageEndSubState>(runtime::arg<std::string>(a, 0)); });
    c.field("optionQty", &AbstractStageEndSubState::optionQty);
    c.method("addOption", 2, [](AbstractStageEndSubState& s, runtime::Args a) {
        s.addOption(runtime::arg<std::string>(a, 0), runtime::arg<runtime::Function<void()>>(a, 1));
        return runtime::Value();
    });
    c.method("onQuit", 0, [](AbstractStageEndSubState& s, runtime::Args) {
        s.onQuit();
        return runtime::Value();
    });
}

namespace menu {

using finch::FinG;

AbstractStageEndSubState::AbstractStageEndSubState(const std::string& title)
    : finch::FinSubState(static_cast<int32_t>(COVER)) {
    auto text = runtime::make<finch::text::FinText>(0, 0, 0, title);
    text->setFormat(std::string(AssetPaths::MENU_FONT), 80, 0xFFFFFFFF);
    text->set_x(0.5 * FinG::width - 0.5 * text->get_width());
    text->set_y(32);
    add(text);
}

void AbstractStageEndSubState::addOption(const std::string& label, Action action) {
    auto button = runtime::make<MenuButton>(0, 0.4 * FinG::height + 120.0 * optionQty, label, std::move(action));
    button->set_x(0.5 * FinG::width - 0.5 * button->get_width());
    add(button);
    ++optionQty;
}

void AbstractStageEndSubState::onQuit() {
    MenuState::switchTo([] { return runtime::make<MapSelectState>(false); });
}

}  // namespace menu

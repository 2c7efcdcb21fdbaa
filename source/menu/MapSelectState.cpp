#include "source/menu/MapSelectState.h"

#include <optional>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/math/FinPoint.h"
#include "finch/tweens/FinEase.h"
#include "finch/ui/FinButton.h"
#include "finch/ui/FinButtonState.h"
#include "runtime/ClassInfo.h"
#include "runtime/StringMap.h"
#include "source/AssetPaths.h"
#include "source/Constants.h"
#include "source/SaveData.h"
#include "source/menu/MenuButton.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(menu::MapSelectState, "menu.MapSelectState", finch::FinState) {
    using menu::MapSelectState;
    using runtime::Args;
    using runtime::Value;
    c.constructor([](Args a) { return runtime::make<MapSelectState>(runtime::arg<bool>(a, 0)); });
    c.field("fromIntro", &MapSelectState::fromIntro).field("bg", &MapSelectState::bg);
    c.field("halfOverlap", &MapSelectState::halfOverlap);
    c.method("create", [](MapSelectState& s, Args) {
        s.create();
        return Value();
    });
    c.method("onBack", [](MapSelectState& s, Args) {
        s.onBack();
        return Value();
    });
    c.method("addMenuButton", [](MapSelectState& s, Args a) {
        s.addMenuButton(runtime::arg<std::string>(a, 0), runtime::arg<double>(a, 1), runtime::arg<double>(a, 2),
                        runtime::arg<bool>(a, 3));
        return Value();
    });
    c.method("startMap", [](MapSelectState& s, Args a) {
        s.startMap(runtime::arg<std::string>(a, 0));
        return Value();
    });
    c.staticField("MARGIN", [] { return Value(MapSelectState::MARGIN); });
    c.staticField("TRANSITION_SCROLL_FACTOR", [] { return Value(MapSelectState::TRANSITION_SCROLL_FACTOR); });
    c.staticField("TRANSITION_SCROLL_TIME", [] { return Value(MapSelectState::TRANSITION_SCROLL_TIME); });
}

namespace menu {

using finch::FinG;

MapSelectState::MapSelectState(bool fromIntro) : fromIntro(fromIntro) {}

void MapSelectState::create() {
    bg = runtime::make<finch::FinSprite>(0, 0, runtime::Value(AssetPaths::MENU_BACKGROUND));
    halfOverlap = (bg->get_width() - FinG::width) * 0.5;
    // The picture's right end at the screen's right edge.
    bg->set_x(-2 * halfOverlap);
    add(bg);
    if (fromIntro) {
        FinG::camera->scroll->set_x(-halfOverlap);
        MenuState::slideCamera(0, &finch::tweens::FinEase::quadOut);
    }
    const runtime::Weak<MapSelectState> self(this);
    auto back = runtime::make<MenuButton>(MARGIN, MARGIN, "Back", [self] {
        if (MapSelectState* state = self.get()) state->onBack();
    });
    back->scrollFactor->set(TRANSITION_SCROLL_FACTOR, TRANSITION_SCROLL_FACTOR);
    add(back);

    int32_t column = 0;
    int32_t row = 0;
    std::optional<std::string> previous;
    for (const std::string& map : Constants::maps) {
        // Only the direct predecessor counts.
        const bool open = !previous || SaveData::get_stageCompleteFlag()->get(*previous).toBool();
        addMenuButton(map, 0.25 + 0.5 * column, 0.25 + 0.5 * row, open);
        previous = map;
        if (++column > 1) {
            column = 0;
            ++row;
        }
    }
}

void MapSelectState::addMenuButton(const std::string& map, double xRatio, double yRatio, bool open) {
    const runtime::Weak<MapSelectState> self(this);
    auto button = runtime::make<finch::ui::FinButton>(0, 0, std::string(), [self, map] {
        if (MapSelectState* state = self.get()) state->startMap(map);
    });
    button->loadGraphic(runtime::Value(AssetPaths::mapButton(map)), true, 250, 140);
    button->set_x(FinG::width * xRatio - 0.5 * button->get_width());
    // The band runs from below the Back button to 32 pixels above the screen's bottom.
    button->set_y((FinG::height - 171) * yRatio + 139 - 0.5 * button->get_height());
    button->set_status(open ? finch::ui::FinButtonState::NORMAL : finch::ui::FinButtonState::DISABLED);
    button->scrollFactor->set(TRANSITION_SCROLL_FACTOR, TRANSITION_SCROLL_FACTOR);
    MenuButton::addSounds(*button);
    add(button);
}

void MapSelectState::startMap(const std::string& map) {
    MenuState::switchTo([map] { return runtime::make<play::PlayState>(map); });
}

void MapSelectState::onBack() {
    // Not disarmed: a second release starts a second slide to the same end.
    MenuState::slideCamera(-halfOverlap, &finch::tweens::FinEase::quadIn,
                           [] { MenuState::switchTo([] { return runtime::make<MenuState>(true); }); });
}

}  // namespace menu

#include "source/menu/MapSelectState.h"

#include <algorithm>
#include <cstddef>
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
    c.method("create", 0, [](MapSelectState& s, Args) {
        s.create();
        return Value();
    });
    c.method("onBack", 0, [](MapSelectState& s, Args) {
        s.onBack();
        return Value();
    });
    c.method("addMenuButton", 5, [](MapSelectState& s, Args a) {
        s.addMenuButton(runtime::arg<std::string>(a, 0), runtime::arg<double>(a, 1), runtime::arg<double>(a, 2),
                        runtime::arg<bool>(a, 3), runtime::argOr(a, 4, 1.0));
        return Value();
    });
    c.method("startMap", 1, [](MapSelectState& s, Args a) {
        s.startMap(runtime::arg<std::string>(a, 0));
        return Value();
    });
    c.staticField("MARGIN", [] { return Value(MapSelectState::MARGIN); });
    c.staticField("TRANSITION_SCROLL_FACTOR", [] { return Value(MapSelectState::TRANSITION_SCROLL_FACTOR); });
    c.staticField("TRANSITION_SCROLL_TIME", [] { return Value(MapSelectState::TRANSITION_SCROLL_TIME); });
}

namespace menu {

using finch::FinG;

namespace {

// A map button's picture.
constexpr int32_t kMapButtonWidth = 250;
constexpr int32_t kMapButtonHeight = 140;
// A button takes at most this much of its cell's width and height, leaving the rest between it
// and its neighbours.
constexpr double kMapButtonFill = 0.875;
// The band the grid fills runs from below the Back button to 32 pixels above the screen's bottom.
constexpr double kBandTop = 139;
constexpr double kBandBottomMargin = 32;

struct MapGrid {
    int32_t columns = 2;
    int32_t rows = 2;
    double scale = 0;
};

// The grid for `count` maps: never fewer than two columns and two rows, so that up to four maps
// sit where the two-by-two grid puts them; of the grids that hold them all, the one with the
// largest buttons (full size at most), and of those the one with the fewest columns.
MapGrid mapGrid(size_t count, double width, double bandHeight) {
    MapGrid best;
    const auto most = static_cast<int32_t>(std::max<size_t>(2, count));
    for (int32_t columns = 2; columns <= most; ++columns) {
        const auto rows = static_cast<int32_t>(std::max<size_t>(2, (count + columns - 1) / columns));
        const double scale = std::min({1.0, kMapButtonFill * width / columns / kMapButtonWidth,
                                       kMapButtonFill * bandHeight / rows / kMapButtonHeight});
        if (scale > best.scale) best = {columns, rows, scale};
    }
    return best;
}

}  // namespace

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

    const MapGrid grid = mapGrid(Constants::maps.size(), FinG::width, FinG::height - kBandTop - kBandBottomMargin);
    int32_t column = 0;
    int32_t row = 0;
    std::optional<std::string> previous;
    for (const std::string& map : Constants::maps) {
        // Only the direct predecessor counts.
        const bool open = !previous || SaveData::get_stageCompleteFlag()->get(*previous).toBool();
        addMenuButton(map, (column + 0.5) / grid.columns, (row + 0.5) / grid.rows, open, grid.scale);
        previous = map;
        if (++column == grid.columns) {
            column = 0;
            ++row;
        }
    }
}

void MapSelectState::addMenuButton(const std::string& map, double xRatio, double yRatio, bool open, double scale) {
    const runtime::Weak<MapSelectState> self(this);
    auto button = runtime::make<finch::ui::FinButton>(0, 0, std::string(), [self, map] {
        if (MapSelectState* state = self.get()) state->startMap(map);
    });
    button->loadGraphic(runtime::Value(AssetPaths::mapButton(map)), true, kMapButtonWidth, kMapButtonHeight);
    if (scale != 1) {
        // The pointer's box shrinks with the picture, about its centre.
        button->scale->set(scale, scale);
        button->updateHitbox();
    }
    button->set_x(FinG::width * xRatio - 0.5 * button->get_width());
    button->set_y((FinG::height - kBandTop - kBandBottomMargin) * yRatio + kBandTop - 0.5 * button->get_height());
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

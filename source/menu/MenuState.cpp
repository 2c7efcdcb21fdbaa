#include "source/menu/MenuState.h"

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/math/FinPoint.h"
#include "finch/tweens/FinEase.h"
#include "finch/tweens/FinTween.h"
#include "finch/tweens/misc/VarTween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "source/AssetPaths.h"
#include "source/menu/MapSelectState.h"
#include "source/menu/MenuButton.h"

RUNTIME_REGISTER_CLASS(menu::MenuState, "menu.MenuState", finch::FinState) {
    using menu::MenuState;
    c.constructor([](runtime::Args a) { return runtime::make<MenuState>(runtime::argOr<bool>(a, 0, false)); });
    c.field("fromSelect", &MenuState::fromSelect).field("bg", &MenuState::bg).field("btn", &MenuState::btn);
    c.field("halfOverlap", &MenuState::halfOverlap);
    c.method("create", 0, [](MenuState& s, runtime::Args) {
        s.create();
        return runtime::Value();
    });
    c.method("onPlay", 0, [](MenuState& s, runtime::Args) {
        s.onPlay();
        return runtime::Value();
    });
    c.staticField("TRANSITION_SCROLL_FACTOR", [] { return runtime::Value(MenuState::TRANSITION_SCROLL_FACTOR); });
    c.staticField("TRANSITION_SCROLL_TIME", [] { return runtime::Value(MenuState::TRANSITION_SCROLL_TIME); });
}

namespace menu {

using finch::FinG;

MenuState::MenuState(bool fromSelect) : fromSelect(fromSelect) {}

void MenuState::switchTo(finch::FinState::Constructor make) { FinG::switchState(runtime::toValue(make)); }

void MenuState::slideCamera(double to, double (*ease)(double), runtime::Function<void()> done) {
    using finch::tweens::FinTween;
    auto options = runtime::make<runtime::DynamicObject>();
    options->set("ease", runtime::toValue(FinTween::Ease(ease)));
    if (done) options->set("onComplete", runtime::toValue(FinTween::Callback([done](runtime::Ref<FinTween>) { done(); })));
    runtime::Value values = runtime::Value::object();
    values.setField("x", to);
    FinTween::tween(runtime::Value(FinG::camera->scroll), values, TRANSITION_SCROLL_TIME, options);
}

void MenuState::create() {
    bg = runtime::make<finch::FinSprite>(0, 0, runtime::Value(AssetPaths::MENU_BACKGROUND));
    halfOverlap = (bg->get_width() - FinG::width) * 0.5;
    add(bg);
    if (fromSelect) {
        FinG::camera->scroll->set_x(halfOverlap);
        slideCamera(0, &finch::tweens::FinEase::quadOut);
    }
    const runtime::Weak<MenuState> self(this);
    btn = runtime::make<MenuButton>(0, 0, "Play", [self] {
        if (MenuState* state = self.get()) state->onPlay();
    });
    btn->set_x(0.5 * FinG::width - 0.5 * btn->get_width());
    btn->set_y(0.5 * FinG::height - 0.5 * btn->get_height());
    btn->scrollFactor->set(TRANSITION_SCROLL_FACTOR, TRANSITION_SCROLL_FACTOR);
    add(btn);
}

void MenuState::onPlay() {
    // Disarmed: a second release during the slide does nothing.
    btn->onUp->callback = nullptr;
    slideCamera((bg->get_width() - FinG::width) * 0.5, &finch::tweens::FinEase::quadIn,
                [] { switchTo([] { return runtime::make<MapSelectState>(true); }); });
}

}  // namespace menu

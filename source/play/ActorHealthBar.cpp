#include "source/play/ActorHealthBar.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"
#include "source/play/Actor.h"

RUNTIME_REGISTER_CLASS(play::ActorHealthBar, "play.ActorHealthBar", finch::ui::FinBar) {
    using play::ActorHealthBar;
    c.constructor([](runtime::Args a) {
        return runtime::make<ActorHealthBar>(runtime::arg<runtime::Ref<play::Actor>>(a, 0).get());
    });
    c.field("actor", &ActorHealthBar::actor).field("displayValue", &ActorHealthBar::displayValue);
}

namespace play {

namespace {

// The bar is built around its actor: without one there is nothing to show.
double healthOf(const Actor* owner) {
    if (!owner) runtime::throwNullReference();
    return owner->health;
}

}  // namespace

ActorHealthBar::ActorHealthBar(Actor* owner)
    : finch::ui::FinBar(0, 0, finch::ui::fillDirection(finch::ui::FinBarFillDirectionIndex::LEFT_TO_RIGHT), kWidth,
                        kHeight, runtime::Value(), std::string(), 0, healthOf(owner), true) {
    // The bar follows its own shown value, not the health itself, so that it can drain.
    parent = runtime::Value(runtime::Ref<ActorHealthBar>(this));
    parentVariable = "displayValue";
    actor = owner;
    displayValue = owner->health;
    colourFor_(owner->getTeam());
}

void ActorHealthBar::colourFor_(int32_t team) {
    team_ = team;
    createFilledBar(kEmptyColour, team == 1 ? kComputerColour : kPlayerColour, true, kBorderColour, kBorderSize);
    // New pictures show nothing of the value until the bar cuts its filled part again.
    updateBar();
}

void ActorHealthBar::update(double elapsed) {
    const Actor* owner = actor.get();
    if (!owner) runtime::throwNullReference();
    // An actor makes its bar inside its own constructor, where a subclass's team is not known yet;
    // the colours follow at the first update, before anything is drawn.
    if (const int32_t team = owner->getTeam(); team != team_) colourFor_(team);
    finch::ui::FinBar::update(elapsed);
    // What the bar's own update ran may have let go of the actor.
    owner = actor.get();
    if (!owner) runtime::throwNullReference();

    set_x(owner->get_x() - kWidth * 0.5 + owner->get_width() * 0.5);
    set_y(owner->get_y() - kRise);
    const double health = owner->health;
    if (displayValue > health) {
        displayValue -= elapsed;
        if (displayValue < health) displayValue = health;
    } else if (displayValue < health) {
        displayValue += elapsed;
        if (displayValue > health) displayValue = health;
    }
    set_visible(owner->alive);
}

}  // namespace play
